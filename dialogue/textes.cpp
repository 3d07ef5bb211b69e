#include "textes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

// Room left before the reverse text of l bytes, for the values that
// ajouter puts in front of it.
std::size_t marge(std::size_t l) noexcept { return 64 + l / 2; }

// Effects: appends v and its space.
void ajouter_valeur(std::string& t, std::uint16_t v) {
  std::array<char, 8> chiffres{};
  char* fin = std::to_chars(chiffres.data(), chiffres.data() + 5, v).ptr;
  *fin++ = ' ';
  t.append(chiffres.data(), fin);
}

// Effects: gives t room for n bytes, dropping what it holds when it must
// grow; grown ahead, so that a set that grows one value at a time
// reallocates rarely.
void tenir(std::string& t, std::size_t n) {
  if (t.capacity() < n) {
    t.clear();
    t.reserve(2 * n);
  }
}

template <class T>
void tenir(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) {
    v.clear();
    v.reserve(2 * n);
  }
}

// Effects: appends texte[de, a) less the ranges in trous, ascending, which
// lie inside it; trous is advanced past them.
void copier_sans(std::string& vers, std::string_view texte, std::size_t de, std::size_t a,
                 std::span<const std::pair<std::size_t, std::size_t>>& trous) {
  while (!trous.empty() && trous.front().first < a) {
    vers.append(texte.substr(de, trous.front().first - de));
    de = trous.front().second;
    trous = trous.subspan(1);
  }
  vers.append(texte.substr(de, a - de));
}

// Returns: the length of the text of valeurs[de, jusqu_a).
std::size_t etendue(std::span<const std::uint16_t> valeurs, std::size_t de, std::size_t jusqu_a) noexcept {
  std::size_t l = 0;
  for (std::size_t i = de; i < jusqu_a; ++i) l += longueur(valeurs[i]);
  return l;
}

}  // namespace

namespace {

constexpr std::size_t valeurs_reference = 50;

constexpr std::array<std::uint16_t, valeurs_reference> valeurs_ref = [] {
  std::array<std::uint16_t, valeurs_reference> v{};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint16_t>(i + 1);
  return v;
}();

// "[ 1 2 ... 50 ]\n": 9 values of one digit, 41 of two, each with its space.
constexpr std::size_t longueur_ref = 2 + 9 * 2 + 41 * 3 + 2;

// Writes v and its space at p.
constexpr void ecrire_ref(std::array<char, longueur_ref>& t, std::size_t& p, std::uint16_t v) {
  if (v >= 10) t[p++] = static_cast<char>('0' + v / 10);
  t[p++] = static_cast<char>('0' + v % 10);
  t[p++] = ' ';
}

constexpr std::array<char, longueur_ref> montre_ref = [] {
  std::array<char, longueur_ref> t{};
  std::size_t p = 0;
  t[p++] = '[';
  t[p++] = ' ';
  for (const std::uint16_t v : valeurs_ref) ecrire_ref(t, p, v);
  t[p++] = ']';
  t[p++] = '\n';
  return t;
}();

constexpr std::array<char, longueur_ref> envers_ref = [] {
  std::array<char, longueur_ref> t{};
  std::size_t p = 0;
  for (std::size_t i = valeurs_ref.size(); i-- > 0;) ecrire_ref(t, p, valeurs_ref[i]);
  return t;
}();

}  // namespace

constinit const vue_textes textes_reference{
    valeurs_ref, {montre_ref.data(), montre_ref.size()}, {envers_ref.data(), longueur_ref - 4}};

void textes::preparer(std::size_t n) {
  const std::size_t l = 6 * n;
  valeurs_.clear();
  valeurs_.reserve(n);
  montre_.clear();
  montre_.reserve(l + 4);
  montre_ = "[ ";
  debut_envers_ = marge(l);
  envers_.clear();
  envers_.reserve(debut_envers_ + l);
  envers_.resize(debut_envers_);
}

void textes::reserver() {
  tenir(brouillon_montre_, montre_.size());
  tenir(brouillon_envers_, envers_.size());
  tenir(brouillon_valeurs_, valeurs_.size());
}

void textes::swap(textes& autre) noexcept {
  montre_.swap(autre.montre_);
  envers_.swap(autre.envers_);
  std::swap(debut_envers_, autre.debut_envers_);
  valeurs_.swap(autre.valeurs_);
  brouillon_montre_.swap(autre.brouillon_montre_);
  brouillon_envers_.swap(autre.brouillon_envers_);
  brouillon_valeurs_.swap(autre.brouillon_valeurs_);
  trous_.swap(autre.trous_);
}

// The walk forward meets the values in the reverse of the order shown.
void textes::ecrire(const maillon* s) {
  std::size_t n = 0;
  if (s != nullptr) {
    const maillon* m = s;
    do {
      ++n;
      m = m->suiv;
    } while (m != s);
  }
  preparer(n);
  if (s != nullptr) {
    const maillon* m = s;
    do {
      valeurs_.push_back(m->val);
      ajouter_valeur(envers_, m->val);
      m = m->suiv;
    } while (m != s);
  }
  std::reverse(valeurs_.begin(), valeurs_.end());
  for (const std::uint16_t v : valeurs_) ajouter_valeur(montre_, v);
  montre_ += "]\n";
  reserver();
}

void textes::ajouter(std::uint16_t v) {
  const std::size_t n = longueur(v);
  if (debut_envers_ < n) {
    const std::string_view ancien = envers();
    const std::size_t debut = marge(ancien.size());
    std::string nouveau(debut + ancien.size(), '\0');
    ancien.copy(nouveau.data() + debut, ancien.size());
    envers_.swap(nouveau);
    debut_envers_ = debut;
  }
  valeurs_.push_back(v);
  montre_.resize(montre_.size() - 2);  // "]\n"
  ajouter_valeur(montre_, v);
  montre_ += "]\n";
  debut_envers_ -= n;
  std::memcpy(envers_.data() + debut_envers_, montre_.data() + montre_.size() - 2 - n, n);
  reserver();
}

bool textes::retirer(std::uint16_t v) noexcept {
  const auto trouve = std::find(valeurs_.rbegin(), valeurs_.rend(), v);
  if (trouve == valeurs_.rend()) return false;
  const auto i = static_cast<std::size_t>(valeurs_.rend() - trouve) - 1;
  std::size_t p = 2;
  for (std::size_t j = 0; j < i; ++j) p += longueur(valeurs_[j]);
  const std::size_t n = longueur(v);
  const std::string_view montre = montre_;
  const std::string_view envers = this->envers();
  const std::size_t fin = montre.size() - 2;
  const std::size_t q = fin - p - n;  // where v stands in the reverse text
  // Within the room that reserver kept: nothing here allocates.
  brouillon_montre_ = "[ ";
  brouillon_montre_.append(montre.substr(p + n, fin - p - n));
  brouillon_montre_.append(montre.substr(2, p - 2));
  brouillon_montre_ += "]\n";
  brouillon_envers_.assign(debut_envers_, '\0');
  brouillon_envers_.append(envers.substr(q + n));
  brouillon_envers_.append(envers.substr(0, q));
  brouillon_valeurs_.assign(valeurs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, valeurs_.end());
  brouillon_valeurs_.insert(brouillon_valeurs_.end(), valeurs_.begin(),
                            valeurs_.begin() + static_cast<std::ptrdiff_t>(i));
  montre_.swap(brouillon_montre_);
  envers_.swap(brouillon_envers_);
  valeurs_.swap(brouillon_valeurs_);
  return true;
}

// A copy of a shows its values in the reverse order: a's reverse text; the
// values added come after it.
void textes::unir(const vue_textes& a, std::span<const std::uint16_t> ajouts) {
  preparer(a.valeurs.size() + ajouts.size());
  valeurs_.assign(a.valeurs.rbegin(), a.valeurs.rend());
  valeurs_.insert(valeurs_.end(), ajouts.begin(), ajouts.end());
  montre_.append(a.envers);
  for (const std::uint16_t v : ajouts) ajouter_valeur(montre_, v);
  montre_ += "]\n";
  for (std::size_t i = ajouts.size(); i-- > 0;) ajouter_valeur(envers_, ajouts[i]);
  envers_.append(a.montre.substr(2, a.montre.size() - 4));
  reserver();
}

// inter walks a forward, the reverse of the order shown, and keeps the
// values that the second set holds.
void textes::intersecter(const vue_textes& a, std::span<const std::uint64_t> marques) {
  auto tenue = [marques](std::uint16_t v) { return ((marques[v / 64] >> (v % 64)) & 1U) != 0; };
  preparer(a.valeurs.size());
  const std::string_view envers_a = a.envers;
  std::size_t q = 0;
  for (std::size_t i = a.valeurs.size(); i-- > 0;) {
    const std::uint16_t v = a.valeurs[i];
    const std::size_t n = longueur(v);
    if (tenue(v)) {
      valeurs_.push_back(v);
      montre_.append(envers_a.substr(q, n));
    }
    q += n;
  }
  montre_ += "]\n";
  std::size_t p = 2;
  for (const std::uint16_t v : a.valeurs) {
    const std::size_t n = longueur(v);
    if (tenue(v)) envers_.append(a.montre.substr(p, n));
    p += n;
  }
  reserver();
}

// What is left shows from the head's predecessor back to the head, round
// the ring: in a's reverse text, from just after the head's place to its
// end, then from its start to the head, the values gone cut out; the
// reverse text the other way round, in a's text.
void textes::soustraire(const vue_textes& a, std::span<const std::uint32_t> retires, std::size_t tete) {
  const std::size_t n = a.valeurs.size();
  preparer(n - retires.size());
  if (retires.size() < n) {
    // Where each value gone and the head stand in a's text, each from the
    // one before: a sum of lengths, no walk.
    std::size_t p = 2;
    std::size_t i = 0;
    auto placer = [&](std::size_t j) {
      p += etendue(a.valeurs, i, j);
      i = j;
      return p;
    };
    trous_.clear();
    std::size_t a_tete = 0;
    bool tete_placee = false;
    for (const std::uint32_t x : retires) {
      if (!tete_placee && x > tete) {
        a_tete = placer(tete);
        tete_placee = true;
      }
      const std::size_t debut = placer(x);
      trous_.emplace_back(debut, placer(x + 1));
    }
    if (!tete_placee) a_tete = placer(tete);
    const std::size_t fin = a.montre.size() - 2;

    // The reverse text, in a's text: from the head to the end, then from the start.
    std::span<const std::pair<std::size_t, std::size_t>> dans_montre(trous_);
    while (!dans_montre.empty() && dans_montre.front().first < a_tete) dans_montre = dans_montre.subspan(1);
    copier_sans(envers_, a.montre, a_tete, fin, dans_montre);
    dans_montre = trous_;
    copier_sans(envers_, a.montre, 2, a_tete, dans_montre);

    // The text, in a's reverse text, where the holes lie the other way round.
    const std::string_view envers_a = a.envers;
    for (auto& t : trous_) t = {fin - t.second, fin - t.first};  // a's text's place x is fin - x there
    std::reverse(trous_.begin(), trous_.end());
    const std::size_t pivot = fin - a_tete;
    std::span<const std::pair<std::size_t, std::size_t>> dans_envers(trous_);
    while (!dans_envers.empty() && dans_envers.front().first < pivot) dans_envers = dans_envers.subspan(1);
    copier_sans(montre_, envers_a, pivot, envers_a.size(), dans_envers);
    dans_envers = trous_;
    copier_sans(montre_, envers_a, 0, pivot, dans_envers);

    // The values forward, from the head round the ring, then turned.
    auto garder = [&](std::size_t de, std::size_t jusqu_a) {
      const auto debut = a.valeurs.begin();
      for (auto x = std::lower_bound(retires.begin(), retires.end(), de); x != retires.end() && *x < jusqu_a; ++x) {
        valeurs_.insert(valeurs_.end(), debut + static_cast<std::ptrdiff_t>(de), debut + *x);
        de = *x + 1;
      }
      valeurs_.insert(valeurs_.end(), debut + static_cast<std::ptrdiff_t>(de),
                      debut + static_cast<std::ptrdiff_t>(jusqu_a));
    };
    garder(tete, n);
    garder(0, tete);
    std::reverse(valeurs_.begin(), valeurs_.end());
  }
  montre_ += "]\n";
  reserver();
}
