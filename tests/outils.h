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
inline std::string texte(const maillon* s) {
  std::ostringstream out;
  aff(s, out);
  return out.str();
}

// Returns: the values of s in forward order.
inline std::vector<std::uint16_t> avant(const maillon* s) {
  const ens_dch::avant v(s);
  return {v.begin(), v.end()};
}
