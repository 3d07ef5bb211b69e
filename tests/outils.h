// Helpers shared by the library's tests.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ens_dch.h"

// Returns: a ring built by inserting the values in order, so that it
// displays them in that order.
inline ens construire(const std::vector<std::uint16_t>& valeurs) {
  garde s;
  for (const std::uint16_t v : valeurs) s.s = ins(s.s, v);
  return s.lacher();
}

// Returns: the textual form of s, as aff writes it.
inline std::string texte(ens s) {
  std::ostringstream out;
  aff(s, out);
  return out.str();
}

// Returns: the values of s in forward order.
inline std::vector<std::uint16_t> avant(ens s) {
  std::vector<std::uint16_t> v;
  if (s == nullptr) return v;
  maillon* n = s;
  do {
    v.push_back(n->val);
    n = n->suiv;
  } while (n != s);
  return v;
}
