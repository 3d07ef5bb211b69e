// A program run by hand on an input, as a student replays the shortest one.
#pragma once

#include <chrono>
#include <string>

#include "processus.h"

struct rejeu {
  int statut;  // -1 when killed or still running at the deadline
  std::string sortie;
};

inline rejeu rejouer(const std::string& programme, const std::string& entree) {
  processus p(programme.c_str());
  p.ecrire(entree);
  const int statut = p.terminer(std::chrono::seconds(3));
  return {statut, p.sortie()};
}
