// Node primitives of the ring, apart from who owns the nodes. Every public
// operation of the library is a line or two on top of them.
#pragma once

#include <cstdint>

#include "ens_dch.h"
#include "ens_dch_trace.h"

namespace anneau {

// Effects: n's link m points at v: every link written in a ring is written
// here, where a traced build sees it.
inline void poser(maillon* n, maillon* maillon::*m, maillon* v ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(poser);
  ENS_DCH_VARIABLE(n);
  ENS_DCH_VARIABLE(v);
  using namespace ens_dch::trace;
  tracer(n, m == &maillon::prec ? champ::prec : champ::suiv, adresse(n->*m), adresse(v));
  n->*m = v;
}

// Requires: n is fresh from the recycler. Effects: n is a one-node ring
// holding v.
inline void initialiser(maillon* n, std::uint16_t v ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(initialiser);
  ENS_DCH_VARIABLE(n);
  using namespace ens_dch::trace;
  *n = {n, v, n};
  // A fresh node's fields held nothing: 0 before each.
  tracer(n, champ::prec, 0, adresse(n));
  tracer(n, champ::val, 0, v);
  tracer(n, champ::suiv, 0, adresse(n));
}

// Requires: n is a one-node ring; pos is a node of a ring.
// Effects: n stands between pos->prec and pos.
inline void lier_avant(maillon* n, maillon* pos ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(lier_avant);
  ENS_DCH_VARIABLE(n);
  ENS_DCH_VARIABLE(pos);
  maillon* p = ENS_DCH_LIRE(pos, prec);
  ENS_DCH_VARIABLE(p);
  poser(n, &maillon::suiv, pos);
  poser(n, &maillon::prec, p);
  poser(p, &maillon::suiv, n);
  poser(pos, &maillon::prec, n);
}

// A ring built of nodes that some other ring gave up, each put before the
// head as ins puts a node of its own: the two links that close the ring are
// written once, at the end, rather than for every node.
class pile {
 public:
  // Requires: n is not in this ring, and nothing still needs n's suiv or
  // the head's prec: a walk that has read n's suiv may go on.
  // Effects: n is the head, the one before it next.
  void empiler(maillon* n ENS_DCH_APPELANT) noexcept {
    ENS_DCH_CADRE_APPELE(empiler);
    ENS_DCH_VARIABLE(n);
    if (tete_ == nullptr) {
      queue_ = n;
    } else {
      poser(n, &maillon::suiv, tete_);
      poser(tete_, &maillon::prec, n);
    }
    tete_ = n;
  }
  // Returns: the head so far, null while there is none.
  [[nodiscard]] maillon* tete() const noexcept { return tete_; }
  // Returns: the ring, closed. Requires: nothing is stacked afterwards.
  maillon* fermer(ENS_DCH_APPELANT_SEUL) noexcept {
    ENS_DCH_CADRE_APPELE(fermer);
    if (tete_ != nullptr) {
      poser(tete_, &maillon::prec, queue_);
      poser(queue_, &maillon::suiv, tete_);
    }
    return tete_;
  }

 private:
  maillon* tete_ = nullptr;
  maillon* queue_ = nullptr;  // the first stacked, the last in forward order
};

// Requires: r is a node of a ring.
// Effects: r's neighbours link to each other and r is left as a one-node
// ring; a one-node ring stays as it was.
inline void delier(maillon* r ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(delier);
  ENS_DCH_VARIABLE(r);
  // Both read first: a write through a member pointer could be to either.
  maillon* p = ENS_DCH_LIRE(r, prec);
  ENS_DCH_VARIABLE(p);
  maillon* s = ENS_DCH_LIRE(r, suiv);
  ENS_DCH_VARIABLE(s);
  poser(s, &maillon::prec, p);
  poser(p, &maillon::suiv, s);
  poser(r, &maillon::prec, r);
  poser(r, &maillon::suiv, r);
}

// The walks below take the nodes as M, maillon or const maillon, and hand
// them on as M*: a walk of a ring that they may change needs the first.

// Effects: calls f(node) for each node of s in forward order; f may release
// the node it is given.
template <class M, class F>
void parcourir(M* s, F f ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(parcourir);
  if (s == nullptr) return;
  ENS_DCH_VARIABLE(s);
  M* n = s;
  ENS_DCH_VARIABLE(n);
  do {
    M* suivant = ENS_DCH_LIRE(n, suiv);
    ENS_DCH_APPEL(f(n));
    n = suivant;
  } while (n != s);
}

// Returns: the first node of s in forward order for which p(node) holds, or null.
template <class M, class P>
M* trouver(M* s, P p ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(trouver);
  if (s == nullptr) return nullptr;
  ENS_DCH_VARIABLE(s);
  M* n = s;
  ENS_DCH_VARIABLE(n);
  do {
    if (ENS_DCH_APPEL(p(n))) return n;
    n = ENS_DCH_LIRE(n, suiv);
  } while (n != s);
  return nullptr;
}

// Returns: the first node of s in forward order holding v, or null.
template <class M>
M* chercher(M* s, std::uint16_t v ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(chercher);
  return trouver(s, [v](const maillon* n) {
    ENS_DCH_CADRE(chercher);
    ENS_DCH_VARIABLE(n);
    return ENS_DCH_LIRE(n, val) == v;
  });
}

// Effects: calls f(node) on each node of s once, walking from the head
// forward and from its prec backward at once: two chains of loads that the
// processor follows side by side, in about half the time of one walk. Each
// node's links are read before f is given it, so that f may swap them.
// Stops at the first node for which f returns true. Returns: whether one did.
template <class M, class F>
bool parcourir_des_deux_cotes(M* s, F f) {
  if (s == nullptr) return false;
  M* avant = s;
  M* arriere = s->prec;
  // The nodes after avant and before arriere are those left to give f.
  for (;;) {
    if (avant == arriere) return f(avant);
    M* const suivant = avant->suiv;
    M* const precedent = arriere->prec;
    if (f(avant) || f(arriere)) return true;
    if (suivant == arriere) return false;
    avant = suivant;
    arriere = precedent;
  }
}

// Returns: a node of s holding v, or null; where several do, which one is
// left open. A build that traces the reads walks as chercher does; the
// others walk both ways at once.
template <class M>
M* chercher_un(M* s, std::uint16_t v ENS_DCH_APPELANT) noexcept {
#ifdef ENS_DCH_TRACE
  return chercher(s, v, ens_dch_appel_);  // the walk shown as its caller's own call of chercher
#else
  M* trouve = nullptr;
  const bool tenu = parcourir_des_deux_cotes(s, [&](M* n) {
    trouve = n;
    return n->val == v;
  });
  return tenu ? trouve : nullptr;
#endif
}

}  // namespace anneau
