/* Read-only rings, from C and from C++: every operation that changes
   nothing takes a const maillon*. Compiled only, with warnings as errors. */
#include "ens_dch.h"

int lire(const maillon* a, const maillon* b) {
  aff(a);
  return app(a, 1) + card(a) + vide(a) + valide(a) + inclu(a, b) + eg(a, b);
}

ens combiner(const maillon* a, const maillon* b) {
  ens u = unio(a, b);
  ens i = inter(a, b);
  ens d = diff(a, b);
  ens c = comp(a);
  detr(i);
  detr(d);
  detr(c);
  return u;
}
