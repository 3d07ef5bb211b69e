// The plain set algebra, built only on ins, app and supp and the forward
// walk, one membership walk for each value: the reference whose rings the
// library's own operations must give node for node.
#pragma once

#include "ens_dch.h"

namespace simple {

// Effects: calls f(value) for each node of s in forward order.
template <class F>
void pour_chaque(ens s, F f) {
  if (s == nullptr) return;
  const maillon* n = s;
  do {
    const maillon* suivant = n->suiv;
    f(n->val);
    n = suivant;
  } while (n != s);
}

inline ens copie(ens a) {
  garde c;
  pour_chaque(a, [&c](uint16_t v) { c.s = ins(c.s, v); });
  return c.lacher();
}

inline ens unio(ens a, ens b) {
  garde c(copie(a));
  pour_chaque(b, [&c](uint16_t v) {
    if (!app(c.s, v)) c.s = ins(c.s, v);
  });
  return c.lacher();
}

inline ens inter(ens a, ens b) {
  garde c;
  pour_chaque(a, [&c, b](uint16_t v) {
    if (app(b, v)) c.s = ins(c.s, v);
  });
  return c.lacher();
}

inline ens diff(ens a, ens b) {
  garde c(copie(a));
  pour_chaque(b, [&c](uint16_t v) { c.s = supp(c.s, v); });
  return c.lacher();
}

inline ens comp(ens a) {
  const garde r(ref());
  return simple::diff(r.s, a);
}

inline bool inclu(ens a, ens b) {
  if (b == nullptr) return true;
  const maillon* n = b;
  do {
    if (!app(a, n->val)) return false;
    n = n->suiv;
  } while (n != b);
  return true;
}

inline bool eg(ens a, ens b) { return simple::inclu(a, b) && simple::inclu(b, a); }

}  // namespace simple
