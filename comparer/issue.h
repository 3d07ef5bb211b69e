// How one run of a program on one session ended, and what it wrote.
#pragma once

#include <string>

enum class fin {
  statut,     // it ended by itself, with an exit status
  signal,     // a signal killed it
  delai,      // it ran past its time limit and was stopped
  trop_long,  // it wrote past the output limit and was stopped
};

struct issue {
  std::string sortie;  // its standard output, up to where it was stopped
  fin f = fin::statut;
  int code = 0;           // the exit status, or the signal's number
  std::string erreurs{};  // the start of its standard error
};
