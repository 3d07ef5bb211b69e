#include "anneau.h"
#include "ens_dch.h"

using anneau::parcourir;

namespace {

// Returns: a new ring holding the values of a in forward order, so that it
// displays them in the reverse of a's display order.
ens copie(ens a) {
  garde c;
  parcourir(a, [&c](maillon* n) { c.s = ins(c.s, n->val); });
  return c.lacher();
}

}  // namespace

ens unio(ens a, ens b) {
  garde c(copie(a));
  parcourir(b, [&c](maillon* n) {
    if (!app(c.s, n->val)) c.s = ins(c.s, n->val);
  });
  return c.lacher();
}

ens inter(ens a, ens b) {
  garde c;
  parcourir(a, [&c, b](maillon* n) {
    if (app(b, n->val)) c.s = ins(c.s, n->val);
  });
  return c.lacher();
}

ens diff(ens a, ens b) {
  garde c(copie(a));
  parcourir(b, [&c](maillon* n) { c.s = supp(c.s, n->val); });
  return c.lacher();
}

ens comp(ens a) {
  const garde r(ref());
  return diff(r.s, a);
}

bool inclu(ens a, ens b) {
  return anneau::trouver(b, [a](const maillon* n) { return !app(a, n->val); }) == nullptr;
}

bool eg(ens a, ens b) { return inclu(a, b) && inclu(b, a); }
