// A program outside the project, built against the installed library.
#include <cstdint>
#include <iostream>
#include <utility>

#include "ens_dch.h"

int main() {
  const garde a(ref());
  garde b(sing(3));
  b.s = ins(b.s, 60);
  const garde c(comp(b.s));
  std::cout << "card " << card(c.s) << ' ';
  aff(b.s);
  // The same set through its view, and the values of another by range-for.
  const garde d(std::move(b));
  unsigned somme = 0;
  for (const std::uint16_t v : ens_dch::avant(c.s)) somme += v;
  std::cout << ens_dch::affichage(d.s) << " somme " << somme << '\n';
  return app(c.s, 3) ? 1 : 0;
}
