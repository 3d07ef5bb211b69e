// A stale handle: t still designates the node that supp released. Its read
// must be reported by AddressSanitizer and by valgrind, though the node waits
// in the library's store for reuse.
#include <iostream>

#include "ens_dch.h"

int main() {
  garde g(ref());
  const ens t = g.s;
  g.s = supp(g.s, 50);
  for (const auto v : ens_dch::affichage(t)) std::cout << v << ' ';
  std::cout << '\n';
}
