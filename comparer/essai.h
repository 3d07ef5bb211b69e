// One session run twice, by the reference and by the program, and compared.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "comparaison.h"
#include "enfant.h"
#include "issue.h"

struct essai {
  std::string entree;
  issue attendu;  // the reference's
  issue obtenu;   // the program's
  std::optional<ecart> e;
  std::size_t sortie_max = 0;  // the output limit it ran under
};

// How every session is run.
struct conditions {
  programme p;
  std::chrono::milliseconds delai{2000};
  std::uint64_t memoire = limites{}.memoire;
  bool assainisseurs = false;  // its standard error read for a sanitizer's report
};

// Returns: the output limit for a session whose reference writes
// attendues bytes: twice as much, and a mebibyte more.
std::size_t sortie_max_pour(std::size_t attendues);

// Effects: runs the reference and then the program on entree.
// Throws: lancement_impossible, interrompu.
essai essayer(const conditions& c, std::string entree);
