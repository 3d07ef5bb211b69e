#include "ensemble_courant.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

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

#ifndef ENS_DCH_TRACE
// Returns: whether r is what the values shown give: its head, shown last.
bool conforme(const maillon* r, const std::vector<std::uint16_t>& valeurs) noexcept {
  if (r == nullptr) return valeurs.empty();
  return !valeurs.empty() && r->val == valeurs.back();
}
#endif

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
  if (!a_jour_) return;
  a_jour_ = false;  // until the text is whole again, should an allocation fail
  if (derive_) {
    textes_.ajouter(v);
  } else {
    std::array<char, 8> chiffres{};
    char* fin = std::to_chars(chiffres.begin(), chiffres.end(), v).ptr;
    *fin++ = ' ';
    texte_.resize(texte_.size() - 2);  // "]\n"
    texte_.append(chiffres.data(), fin);
    texte_ += "]\n";
  }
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
  // The node that went is the first in forward order holding v: the last
  // shown.
  if (a_jour_ && derive_ && textes_.retirer(v)) return;
  a_jour_ = false;
}

std::uint16_t ensemble_courant::cardinal() noexcept {
  ENS_DCH_CADRE(cardinal);
  if (!noeuds_) noeuds_ = ENS_DCH_APPEL(card(e_.s));
  return static_cast<std::uint16_t>(*noeuds_);
}

bool ensemble_courant::a_deriver() const noexcept {
#ifdef ENS_DCH_TRACE
  constexpr bool trace = true;  // the walks that aff makes are shown
#else
  constexpr bool trace = false;
#endif
  if (trace) return false;
  if (e_.s == nullptr) return seuil_ == 0;
  std::size_t n = 1;
  for (const maillon* m = e_.s->suiv; m != e_.s && n < seuil_; m = m->suiv) ++n;
  return n >= seuil_;
}

std::string_view ensemble_courant::texte() {
  ENS_DCH_CADRE(texte);
  if (!a_jour_) {
    derive_ = a_deriver();
    if (derive_) {
      textes_.ecrire(e_.s);
    } else {
      texte_.clear();
      ENS_DCH_APPEL(aff(e_.s, vers_texte_));
    }
    a_jour_ = true;
  }
  return derive_ ? textes_.montre() : std::string_view(texte_);
}

template <class F>
void ensemble_courant::prendre(ens r, F deriver) {
  const bool connu = a_jour_ && derive_;
  remplacer(r);
  deriver_si(connu, deriver);
}

template <class F>
void ensemble_courant::prendre(sur_place operation, const maillon* b, F deriver) {
  const bool connu = a_jour_ && derive_;
  const ens avant = e_.s;
  e_.s = operation(e_.s, b);
  tracer_courant(avant, e_.s);
  a_jour_ = false;
  noeuds_.reset();
  deriver_si(connu, deriver);
}

template <class F>
void ensemble_courant::deriver_si(bool connu, F deriver) {
#ifdef ENS_DCH_TRACE
  // The derivation left out, and the reference set's texts with it: the
  // page's memory is sized to the byte.
  (void)connu;
  (void)deriver;
#else
  if (!connu || !deriver() || !conforme(e_.s, textes_bis_.valeurs())) return;
  textes_.swap(textes_bis_);
  noeuds_ = static_cast<std::uint32_t>(textes_.valeurs().size());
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
// that it lacks after it: the nodes that the new ring's walk forward meets
// before the copy's head, the set's first value shown.
auto ensemble_courant::derivation_union(const maillon* b) {
  return [this, b] {
    en_avant(b, autres_);
    const std::vector<std::uint16_t>& a = textes_.valeurs();
    const std::size_t borne = autres_.size();
    autres_.clear();
    const ens r = e_.s;
    if (r != nullptr) {
      const maillon* m = r;
      do {
        if (!a.empty() && m->val == a.front()) break;
        if (autres_.size() == borne) return false;
        autres_.push_back(m->val);
        m = m->suiv;
      } while (m != r);
    }
    std::reverse(autres_.begin(), autres_.end());  // in the order inserted
    textes_bis_.unir(textes_.vue(), autres_);
    return true;
  };
}

// inter inserts the values of the set that b holds.
auto ensemble_courant::derivation_intersection(const maillon* b) {
  return [this, b] {
    en_avant(b, autres_);
    marquer(autres_);
    textes_bis_.intersecter(textes_.vue(), marques_);
    demarquer(autres_);
    return true;
  };
}

auto ensemble_courant::derivation_difference(const maillon* b) {
  return [this, b] {
    en_avant(b, autres_);
    deriver_difference(textes_.vue(), autres_);
    return true;
  };
}

void ensemble_courant::unir(ens r, const maillon* b) { prendre(r, derivation_union(b)); }
void ensemble_courant::intersecter(ens r, const maillon* b) { prendre(r, derivation_intersection(b)); }
void ensemble_courant::soustraire(ens r, const maillon* b) { prendre(r, derivation_difference(b)); }

void ensemble_courant::unir(sur_place operation, const maillon* b) { prendre(operation, b, derivation_union(b)); }

void ensemble_courant::intersecter(sur_place operation, const maillon* b) {
  prendre(operation, b, derivation_intersection(b));
}

void ensemble_courant::soustraire(sur_place operation, const maillon* b) {
  prendre(operation, b, derivation_difference(b));
}

// comp is diff of the reference set by the set, whose forward order is the
// reverse of the order shown.
void ensemble_courant::completer(ens r) {
  prendre(r, [this] {
    autres_.assign(textes_.valeurs().rbegin(), textes_.valeurs().rend());
    deriver_difference(textes_reference, autres_);
    return true;
  });
}

// The first node holding v from the head on, round the ring: the first
// candidate not yet taken at or after tete, else the first of all.
std::optional<std::uint32_t> ensemble_courant::prendre_candidat(std::uint16_t v, std::size_t tete) noexcept {
  const auto [debut, fin] = std::equal_range(candidats_.begin(), candidats_.end(), candidat{v, 0, false},
                                             [](const candidat& x, const candidat& y) { return x.val < y.val; });
  auto pris = fin;
  for (auto c = debut; c != fin; ++c) {
    if (c->pris) continue;
    if (pris == fin) pris = c;
    if (c->place >= tete) {
      pris = c;
      break;
    }
  }
  if (pris == fin) return std::nullopt;
  pris->pris = true;
  return pris->place;
}

// diff copies a, whose copy then walks forward in the order a is shown,
// from its head, a's first value shown; each value of b takes the first
// node holding it from the head on, round the ring, and its successor
// becomes the head.
void ensemble_courant::deriver_difference(const vue_textes& a, const std::vector<std::uint16_t>& b) {
  const std::span<const std::uint16_t> valeurs = a.valeurs;
  const std::size_t n = valeurs.size();
  marquer(b);
  candidats_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (marque(valeurs[i])) candidats_.push_back({valeurs[i], static_cast<std::uint32_t>(i), false});
  }
  demarquer(b);
  std::sort(candidats_.begin(), candidats_.end(),
            [](const candidat& x, const candidat& y) { return x.val != y.val ? x.val < y.val : x.place < y.place; });
  pris_.assign(n, false);
  retires_.clear();
  std::size_t tete = 0;
  for (const std::uint16_t v : b) {
    if (retires_.size() == n) break;
    const std::optional<std::uint32_t> place = prendre_candidat(v, tete);
    if (!place) continue;
    pris_[*place] = true;
    retires_.push_back(*place);
    tete = *place;
    while (retires_.size() < n && pris_[tete]) tete = tete + 1 == n ? 0 : tete + 1;
  }
  std::sort(retires_.begin(), retires_.end());
  textes_bis_.soustraire(a, retires_, tete);
}
