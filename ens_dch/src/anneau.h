// Node primitives of the ring, apart from who owns the nodes. Every public
// operation of the library is a line or two on top of them.
#pragma once

#include "ens_dch.h"

namespace anneau {

// Requires: n is a one-node ring; pos is a node of a ring.
// Effects: n stands between pos->prec and pos.
inline void lier_avant(maillon* n, maillon* pos) noexcept {
  maillon* p = pos->prec;
  n->suiv = pos;
  n->prec = p;
  p->suiv = n;
  pos->prec = n;
}

// Requires: r is a node of a ring.
// Effects: r's neighbours link to each other and r is left as a one-node
// ring; a one-node ring stays as it was.
inline void delier(maillon* r) noexcept {
  r->suiv->prec = r->prec;
  r->prec->suiv = r->suiv;
  r->prec = r;
  r->suiv = r;
}

// The walks below take the nodes as M, maillon or const maillon, and hand
// them on as M*: a walk of a ring that they may change needs the first.

// Effects: calls f(node) for each node of s in forward order; f may release
// the node it is given.
template <class M, class F>
void parcourir(M* s, F f) {
  if (s == nullptr) return;
  M* n = s;
  do {
    M* suivant = n->suiv;
    f(n);
    n = suivant;
  } while (n != s);
}

// Returns: the first node of s in forward order for which p(node) holds, or null.
template <class M, class P>
M* trouver(M* s, P p) {
  if (s == nullptr) return nullptr;
  M* n = s;
  do {
    if (p(n)) return n;
    n = n->suiv;
  } while (n != s);
  return nullptr;
}

// Returns: the first node of s in forward order holding v, or null.
template <class M>
M* chercher(M* s, std::uint16_t v) noexcept {
  return trouver(s, [v](const maillon* n) { return n->val == v; });
}

}  // namespace anneau
