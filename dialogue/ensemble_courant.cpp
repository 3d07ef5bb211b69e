#include "ensemble_courant.h"

#include <array>
#include <charconv>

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
  a_jour_ = false;
  if (noeuds_) --*noeuds_;
}

std::uint16_t ensemble_courant::cardinal() noexcept {
  ENS_DCH_CADRE(cardinal);
  if (!noeuds_) noeuds_ = ENS_DCH_APPEL(card(e_.s));
  return static_cast<std::uint16_t>(*noeuds_);
}

std::string_view ensemble_courant::texte() {
  ENS_DCH_CADRE(texte);
  if (!a_jour_) {
    texte_.clear();
    ENS_DCH_APPEL(aff(e_.s, vers_texte_));
    a_jour_ = true;
  }
  return texte_;
}
