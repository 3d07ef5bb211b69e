// A program outside the project, built against the installed library.
#include <iostream>

#include "ens_dch.h"

int main() {
  const garde a(ref());
  garde b(sing(3));
  b.s = ins(b.s, 60);
  const garde c(comp(b.s));
  std::cout << "card " << card(c.s) << ' ';
  aff(b.s);
  return app(c.s, 3) ? 1 : 0;
}
