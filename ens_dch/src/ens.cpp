// The element operations: each a line or two on the ring's primitives, with
// nodes from the recycler.
#include <cstdint>

#include "anneau.h"
#include "ens_dch.h"
#include "ens_dch_trace.h"
#include "recycleur.h"

using namespace anneau;

namespace {

// Returns: a new one-node ring holding v. Throws std::bad_alloc.
maillon* nouveau(std::uint16_t v ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(nouveau);
  maillon* n = recycleur::allouer();
  ENS_DCH_VARIABLE(n);
  initialiser(n, v);
  return n;
}

// Returns: whether n's links are set and its neighbours link back to it.
bool lie(const maillon* n) noexcept {
  return n->suiv != nullptr && n->prec != nullptr && n->suiv->prec == n && n->prec->suiv == n;
}

}  // namespace

ens ensnouv() noexcept { return nullptr; }

ens ins(ens s, std::uint16_t v) {
  ENS_DCH_CADRE(ins);
  ENS_DCH_VARIABLE(s);
  maillon* n = nouveau(v);
  ENS_DCH_VARIABLE(n);
  if (s != nullptr) lier_avant(n, s);
  return n;
}

ens sing(std::uint16_t v) {
  ENS_DCH_CADRE(sing);
  return ENS_DCH_APPEL(ins(ensnouv(), v));
}

ens supp(ens s, std::uint16_t v) noexcept {
  ENS_DCH_CADRE(supp);
  ENS_DCH_VARIABLE(s);
  maillon* r = chercher(s, v);
  if (r == nullptr) return s;
  ENS_DCH_VARIABLE(r);
  // The successor becomes the head even when r was not the head.
  maillon* q = ENS_DCH_LIRE(r, suiv) == r ? nullptr : r->suiv;
  ENS_DCH_VARIABLE(q);
  delier(r);
  recycleur::liberer(r);
  return q;
}

bool app(const maillon* s, std::uint16_t v) noexcept {
  ENS_DCH_CADRE(app);
  ENS_DCH_VARIABLE(s);
  return ENS_DCH_TESTE(nullptr, v, chercher_un(s, v) != nullptr);
}

ens ref() {
  ENS_DCH_CADRE(ref);
  garde r;
  ENS_DCH_VARIABLE(r);
  for (std::uint16_t v = 1; v <= 50; ++v) r.s = ENS_DCH_APPEL(ins(r.s, v));
  return r.lacher();
}

std::uint16_t card(const maillon* s) noexcept {
  ENS_DCH_CADRE(card);
  ENS_DCH_VARIABLE(s);
  std::uint32_t n = 0;
  parcourir(s, [&n](const maillon*) { ++n; });
  return static_cast<std::uint16_t>(n);
}

bool vide(const maillon* s) noexcept { return s == nullptr; }

void detr(ens s) noexcept {
  ENS_DCH_CADRE(detr);
  recycleur::liberer_anneau(s);
}

bool valide(const maillon* s) noexcept {
  // Nodes whose neighbours link back to them make suiv one-to-one, so the
  // walk comes back to s unless it meets a node that fails first.
  return trouver(s, [](const maillon* n) { return !lie(n); }) == nullptr;
}
