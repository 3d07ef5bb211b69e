#include "ensemble_courant.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "ens_dch_trace.h"

std::streamsize ensemble_courant::vers_chaine::xsputn(const char* octets, std::streamsize n) {
  texte_.append(octets, static_cast<std::size_t>(n));
  return n;
}

ensemble_courant::vers_chaine::int_type ensemble_courant::vers_chaine::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) texte_.push_back(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

namespace {

// Effects: reports the current set's new handle to a build that traces the
// rings' writes: after supp has released the node it took, before remplacer
// releases the ring it no longer holds.
void tracer_courant(const maillon* avant, const maillon* apres ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(tracer_courant);
  using namespace ens_dch::trace;
  if (avant != apres) tracer(nullptr, champ::courant, adresse(avant), adresse(apres));
}

// The text of a value as aff writes it: its digits and a space.
std::size_t longueur(std::uint16_t v) noexcept {
  if (v < 10) return 2;
  if (v < 100) return 3;
  if (v < 1000) return 4;
  return v < 10000 ? 5 : 6;
}

// Writes v and its space at p; returns the end.
char* ecrire_valeur(char* p, std::uint16_t v) noexcept {
  p = std::to_chars(p, p + 5, v).ptr;
  *p = ' ';
  return p + 1;
}

// Room for n values and the brackets, and for a copy of eight bytes at a time.
constexpr std::size_t place(std::size_t n) noexcept { return 2 + 6 * n + 2 + 8; }

// Copies the token at p of texte, whose length is n, to o; returns the end.
char* copier_jeton(char* o, std::string_view texte, std::size_t p, std::size_t n) noexcept {
  if (p + 8 <= texte.size()) {
    std::memcpy(o, texte.data() + p, 8);  // one move whatever the length: o has room
  } else {
    std::memcpy(o, texte.data() + p, n);
  }
  return o + n;
}

// Builds a text and its values: "[ ", then each value, then "]\n".
class redaction {
 public:
  redaction(std::string& texte, std::vector<std::uint16_t>& valeurs, std::size_t n) : texte_(texte), valeurs_(valeurs) {
    valeurs_.clear();
    valeurs_.reserve(n);
    texte_.resize(place(n));
    p_ = texte_.data();
    *p_++ = '[';
    *p_++ = ' ';
  }
  // Effects: adds v, whose text is at p in ancien.
  void copier(std::uint16_t v, std::string_view ancien, std::size_t p) noexcept {
    valeurs_.push_back(v);
    p_ = copier_jeton(p_, ancien, p, longueur(v));
  }
  void ecrire(std::uint16_t v) noexcept {
    valeurs_.push_back(v);
    p_ = ecrire_valeur(p_, v);
  }
  void finir() noexcept {
    *p_++ = ']';
    *p_++ = '\n';
    texte_.resize(static_cast<std::size_t>(p_ - texte_.data()));
  }

 private:
  std::string& texte_;
  std::vector<std::uint16_t>& valeurs_;
  char* p_;
};

// The values of s in forward order, into v.
void en_avant(const maillon* s, std::vector<std::uint16_t>& v) {
  v.clear();
  if (s == nullptr) return;
  const maillon* m = s;
  do {
    v.push_back(m->val);
    m = m->suiv;
  } while (m != s);
}

// The reference set as aff writes it, and its values in display order.
struct reference {
  std::vector<std::uint16_t> valeurs;
  std::string texte;
  reference() {
    redaction r(texte, valeurs, 50);
    for (std::uint16_t v = 1; v <= 50; ++v) r.ecrire(v);
    r.finir();
  }
};

const reference& la_reference() {
  static const reference r;
  return r;
}

// Returns: whether r is what the values shown give: its head, shown last.
bool conforme(const maillon* r, const std::vector<std::uint16_t>& valeurs) noexcept {
  if (r == nullptr) return valeurs.empty();
  return !valeurs.empty() && r->val == valeurs.back();
}

}  // namespace

void ensemble_courant::remplacer(ens r) noexcept {
  ENS_DCH_CADRE(remplacer);
  tracer_courant(e_.s, r);
  ENS_DCH_APPEL(e_.reset(r));  // the ring before, released through detr
  a_jour_ = false;
  noeuds_.reset();
}

void ensemble_courant::inserer(std::uint16_t v) {
  ENS_DCH_CADRE(inserer);
  const ens avant = e_.s;
  e_.s = ENS_DCH_APPEL(ins(e_.s, v));
  tracer_courant(avant, e_.s);
  if (noeuds_) ++*noeuds_;
  if (a_jour_) ajouter(v);
}

void ensemble_courant::ajouter(std::uint16_t v) {
  a_jour_ = false;  // until the text is whole again, should an allocation fail
#ifndef ENS_DCH_TRACE
  valeurs_.push_back(v);
#endif
  std::array<char, 8> chiffres{};
  char* fin = std::to_chars(chiffres.begin(), chiffres.end(), v).ptr;
  *fin++ = ' ';
  texte_.resize(texte_.size() - 2);  // "]\n"
  texte_.append(chiffres.data(), fin);
  texte_ += "]\n";
  a_jour_ = true;
}

void ensemble_courant::supprimer(std::uint16_t v) noexcept {
  ENS_DCH_CADRE(supprimer);
  const ens avant = e_.s;
  // supp keeps the handle when it removes nothing or the node before the
  // head: with the handle kept, a node went exactly when that one held v.
  const bool avant_la_tete = avant != nullptr && avant->prec->val == v;
  e_.s = ENS_DCH_APPEL(supp(e_.s, v));
  tracer_courant(avant, e_.s);
  if (e_.s == avant && !avant_la_tete) return;
  if (noeuds_) --*noeuds_;
#ifndef ENS_DCH_TRACE
  if (a_jour_) {
    // The node that went is the first in forward order holding v: the last
    // shown.
    const auto i = std::find(valeurs_.rbegin(), valeurs_.rend(), v);
    if (i != valeurs_.rend()) {
      retirer(static_cast<std::size_t>(valeurs_.rend() - i) - 1);
      return;
    }
  }
#endif
  a_jour_ = false;
}

// The successor of the node at place i, shown just before it, becomes the
// head, shown last: what was shown after i comes first.
void ensemble_courant::retirer(std::size_t i) noexcept {
  std::size_t debut = 2;
  for (std::size_t j = 0; j < i; ++j) debut += longueur(valeurs_[j]);
  const std::size_t fin = debut + longueur(valeurs_[i]);
  const auto t = texte_.begin();
  texte_.erase(t + static_cast<std::ptrdiff_t>(debut), t + static_cast<std::ptrdiff_t>(fin));
  std::rotate(texte_.begin() + 2, texte_.begin() + static_cast<std::ptrdiff_t>(debut), texte_.end() - 2);
  const auto apres = valeurs_.erase(valeurs_.begin() + static_cast<std::ptrdiff_t>(i));
  std::rotate(valeurs_.begin(), apres, valeurs_.end());
}

std::uint16_t ensemble_courant::cardinal() noexcept {
  ENS_DCH_CADRE(cardinal);
  if (!noeuds_) noeuds_ = ENS_DCH_APPEL(card(e_.s));
  return static_cast<std::uint16_t>(*noeuds_);
}

std::string_view ensemble_courant::texte() {
  ENS_DCH_CADRE(texte);
  if (!a_jour_) {
#ifdef ENS_DCH_TRACE
    texte_.clear();
    ENS_DCH_APPEL(aff(e_.s, vers_texte_));
#else
    en_avant(e_.s, valeurs_bis_);
    redaction r(texte_, valeurs_, valeurs_bis_.size());
    for (auto v = valeurs_bis_.rbegin(); v != valeurs_bis_.rend(); ++v) r.ecrire(*v);
    r.finir();
#endif
    a_jour_ = true;
  }
  return texte_;
}

template <class F>
void ensemble_courant::prendre(ens r, F deriver) {
  const bool connu = a_jour_;
  remplacer(r);
#ifdef ENS_DCH_TRACE
  (void)connu;
  (void)deriver;
#else
  if (!connu || !deriver() || !conforme(e_.s, valeurs_bis_)) return;
  texte_.swap(texte_bis_);
  valeurs_.swap(valeurs_bis_);
  noeuds_ = static_cast<std::uint32_t>(valeurs_.size());
  a_jour_ = true;
#endif
}

void ensemble_courant::marquer(const std::vector<std::uint16_t>& b) {
  if (marques_.empty()) marques_.resize(65536 / 64);
  for (const std::uint16_t v : b) marques_[v / 64] |= std::uint64_t{1} << (v % 64);
}

void ensemble_courant::demarquer(const std::vector<std::uint16_t>& b) noexcept {
  for (const std::uint16_t v : b) marques_[v / 64] = 0;
}

// unio copies the set, shown then in the reverse order, and adds b's values
// that it lacks after it: the nodes that r's walk forward meets before the
// copy's head, the set's first value shown.
void ensemble_courant::unir(ens r, const maillon* b) {
  prendre(r, [this, r, b] {
    en_avant(b, autres_);
    const std::size_t n = valeurs_.size();
    std::size_t k = 0;  // values added, at the head of r
    if (r != nullptr) {
      for (const maillon* m = r; n == 0 ? k == 0 || m != r : m->val != valeurs_.front(); m = m->suiv) {
        if (++k > autres_.size()) return false;
      }
    }
    redaction t(texte_bis_, valeurs_bis_, n + k);
    std::size_t p = texte_.size() - 2;
    for (std::size_t i = n; i-- > 0;) {
      p -= longueur(valeurs_[i]);
      t.copier(valeurs_[i], texte_, p);
    }
    autres_.clear();
    const maillon* m = r;
    for (std::size_t j = 0; j < k; ++j, m = m->suiv) autres_.push_back(m->val);
    for (std::size_t j = k; j-- > 0;) t.ecrire(autres_[j]);
    t.finir();
    return true;
  });
}

// inter inserts the values of the set that b holds, walking it forward: the
// reverse of the order shown.
void ensemble_courant::intersecter(ens r, const maillon* b) {
  prendre(r, [this, b] {
    en_avant(b, autres_);
    marquer(autres_);
    redaction t(texte_bis_, valeurs_bis_, valeurs_.size());
    std::size_t p = texte_.size() - 2;
    for (std::size_t i = valeurs_.size(); i-- > 0;) {
      const std::uint16_t v = valeurs_[i];
      p -= longueur(v);
      if (marque(v)) t.copier(v, texte_, p);
    }
    t.finir();
    demarquer(autres_);
    return true;
  });
}

void ensemble_courant::soustraire(ens r, const maillon* b) {
  prendre(r, [this, b] {
    en_avant(b, autres_);
    return deriver_difference(valeurs_, texte_, autres_);
  });
}

// comp is diff of the reference set by the set, whose forward order is the
// reverse of the order shown.
void ensemble_courant::completer(ens r) {
  prendre(r, [this] {
    autres_.assign(valeurs_.rbegin(), valeurs_.rend());
    const reference& ref = la_reference();
    return deriver_difference(ref.valeurs, ref.texte, autres_);
  });
}

// diff copies a, whose copy then walks forward in the order a is shown, from
// its head, a's first value shown; each value of b takes the first node
// holding it from the head on, round the ring, and its successor becomes
// the head. What is left shows in the reverse order, ending with the head.
bool ensemble_courant::deriver_difference(const std::vector<std::uint16_t>& valeurs, std::string_view texte,
                                          const std::vector<std::uint16_t>& b) {
  const std::size_t n = valeurs.size();
  marquer(b);
  candidats_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (marque(valeurs[i])) candidats_.push_back({valeurs[i], static_cast<std::uint32_t>(i), false});
  }
  demarquer(b);
  std::sort(candidats_.begin(), candidats_.end(),
            [](const candidat& x, const candidat& y) { return x.val != y.val ? x.val < y.val : x.place < y.place; });
  retires_.assign(n, false);
  std::size_t tete = 0;
  std::size_t restent = n;
  for (const std::uint16_t v : b) {
    if (restent == 0) break;
    const auto [debut, fin] = std::equal_range(candidats_.begin(), candidats_.end(), candidat{v, 0, false},
                                               [](const candidat& x, const candidat& y) { return x.val < y.val; });
    auto pris = fin;
    for (auto c = debut; c != fin; ++c) {
      if (c->pris) continue;
      if (pris == fin) pris = c;  // the first of all, should none lie from the head on
      if (c->place >= tete) {
        pris = c;
        break;
      }
    }
    if (pris == fin) continue;
    pris->pris = true;
    retires_[pris->place] = true;
    --restent;
    tete = pris->place;
    while (restent > 0 && retires_[tete]) tete = tete + 1 == n ? 0 : tete + 1;
  }
  redaction t(texte_bis_, valeurs_bis_, restent);
  if (restent > 0) {
    std::size_t a_tete = 2;  // where the head's value stands in texte
    for (std::size_t i = 0; i < tete; ++i) a_tete += longueur(valeurs[i]);
    auto montrer = [&](std::size_t de, std::size_t a, std::size_t p) {
      for (std::size_t i = de; i-- > a;) {
        p -= longueur(valeurs[i]);
        if (!retires_[i]) t.copier(valeurs[i], texte, p);
      }
    };
    montrer(tete, 0, a_tete);
    montrer(n, tete, texte.size() - 2);
  }
  t.finir();
  return true;
}
