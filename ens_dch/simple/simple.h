// The plain set algebra, built only on ins, app and supp and the forward
// walk, one membership walk for each value: the reference whose rings the
// library's own operations must give node for node. unio, inter, diff and
// comp take and return what the library's do, so that the dialogue can run
// them in their place. A traced build sees each walk's reads and the
// pointers each function names, as the library's own.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ens_dch.h"
#include "ens_dch_trace.h"

namespace simple {

// Effects: calls f(v) for the value v of each node of s in forward order.
template <class F>
void parcourir(const maillon* s, F f ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(parcourir);
  if (s == nullptr) return;
  ENS_DCH_VARIABLE(s);
  const maillon* n = s;
  ENS_DCH_VARIABLE(n);
  do {
    ENS_DCH_APPEL(f(ENS_DCH_LIRE(n, val)));
    n = ENS_DCH_LIRE(n, suiv);
  } while (n != s);
}

inline ens copie(const maillon* a) {
  ENS_DCH_CADRE(copie);
  ENS_DCH_VARIABLE(a);
  garde c;
  ENS_DCH_VARIABLE(c);
  parcourir(a, [&c](std::uint16_t v) {
    ENS_DCH_CADRE(copie);
    c.s = ENS_DCH_APPEL(ins(c.s, v));
  });
  return c.lacher();
}

inline ens unio(const maillon* a, const maillon* b) {
  ENS_DCH_CADRE(unio);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  garde c(ENS_DCH_APPEL(copie(a)));
  ENS_DCH_VARIABLE(c);
  parcourir(b, [&c](std::uint16_t v) {
    ENS_DCH_CADRE(unio);
    if (!ENS_DCH_APPEL(app(c.s, v))) c.s = ENS_DCH_APPEL(ins(c.s, v));
  });
  return c.lacher();
}

inline ens inter(const maillon* a, const maillon* b) {
  ENS_DCH_CADRE(inter);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  garde c;
  ENS_DCH_VARIABLE(c);
  parcourir(a, [&c, b](std::uint16_t v) {
    ENS_DCH_CADRE(inter);
    if (ENS_DCH_APPEL(app(b, v))) c.s = ENS_DCH_APPEL(ins(c.s, v));
  });
  return c.lacher();
}

inline ens diff(const maillon* a, const maillon* b) {
  ENS_DCH_CADRE(diff);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  garde c(ENS_DCH_APPEL(copie(a)));
  ENS_DCH_VARIABLE(c);
  parcourir(b, [&c](std::uint16_t v) {
    ENS_DCH_CADRE(diff);
    c.s = ENS_DCH_APPEL(supp(c.s, v));
  });
  return c.lacher();
}

inline ens comp(const maillon* a) {
  ENS_DCH_CADRE(comp);
  ENS_DCH_VARIABLE(a);
  const garde r(ENS_DCH_APPEL(ref()));
  ENS_DCH_VARIABLE(r);
  return ENS_DCH_APPEL(simple::diff(r.s, a));  // the reference ring released through detr
}

// Not std::ranges: the web build's standard library has no ranges yet.
inline bool inclu(const maillon* a, const maillon* b) {
  const ens_dch::avant valeurs(b);
  return std::all_of(valeurs.begin(), valeurs.end(), [a](std::uint16_t v) { return app(a, v); });
}

inline bool eg(const maillon* a, const maillon* b) { return simple::inclu(a, b) && simple::inclu(b, a); }

}  // namespace simple
