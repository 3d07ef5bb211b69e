// How a program's run differs from the reference's on the same session.
#pragma once

#include <cstddef>
#include <optional>

#include "issue.h"

// The kind of a difference, the first that applies in this order.
enum class genre {
  delai,      // the program ran past its time limit
  trop_long,  // it wrote past the output limit
  signal,     // a signal killed it
  demarrage,  // it ended with status 127 and wrote nothing: its loader failed
  memoire,    // a sanitizer reported an error on its standard error
  sortie,     // it wrote other bytes
  statut,     // it wrote the same bytes, with another exit status
};

struct ecart {
  genre g = genre::sortie;
  int code = 0;  // the program's signal or exit status, for those kinds
  // The first byte where the outputs differ; where the shorter one ends
  // when it is the start of the other, and the length of both when they
  // are the same.
  std::size_t octet = 0;
};

// Returns: how obtenu differs from attendu, the reference's run, if it
// does; with assainisseurs, a sanitizer's report on its standard error is
// a difference too, and its report of a bad address the signal that it
// stands for.
std::optional<ecart> comparer(const issue& attendu, const issue& obtenu, bool assainisseurs = false);

// Returns: whether a and b are the same difference, as shrinking must keep
// it: the same kind, and the same signal or exit status for those kinds.
bool meme_facon(const ecart& a, const ecart& b);
