// The plain set algebra, built only on ins, app and supp and the forward
// walk, one membership walk for each value: the reference whose rings the
// library's own operations must give node for node. unio, inter, diff and
// comp take and return what the library's do, so that the dialogue can run
// them in their place.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ens_dch.h"

namespace simple {

inline ens copie(const maillon* a) {
  garde c;
  for (const std::uint16_t v : ens_dch::avant(a)) c.s = ins(c.s, v);
  return c.lacher();
}

inline ens unio(const maillon* a, const maillon* b) {
  garde c(copie(a));
  for (const std::uint16_t v : ens_dch::avant(b)) {
    if (!app(c.s, v)) c.s = ins(c.s, v);
  }
  return c.lacher();
}

inline ens inter(const maillon* a, const maillon* b) {
  garde c;
  for (const std::uint16_t v : ens_dch::avant(a)) {
    if (app(b, v)) c.s = ins(c.s, v);
  }
  return c.lacher();
}

inline ens diff(const maillon* a, const maillon* b) {
  garde c(copie(a));
  for (const std::uint16_t v : ens_dch::avant(b)) c.s = supp(c.s, v);
  return c.lacher();
}

inline ens comp(const maillon* a) {
  const garde r(ref());
  return simple::diff(r.s, a);
}

// Not std::ranges: the web build's standard library has no ranges yet.
inline bool inclu(const maillon* a, const maillon* b) {
  const ens_dch::avant valeurs(b);
  return std::all_of(valeurs.begin(), valeurs.end(), [a](std::uint16_t v) { return app(a, v); });
}

inline bool eg(const maillon* a, const maillon* b) { return simple::inclu(a, b) && simple::inclu(b, a); }

}  // namespace simple
