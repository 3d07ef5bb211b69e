// The checker's command line:
//   uens-comparer [--sessions N] [--graine S] [--delai SECONDES] [--memoire MIO] [--minimum FICHIER]
//                 -- PROGRAMME [ARGUMENTS...]
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The seed used when none is given, said in every report.
constexpr std::uint64_t graine_par_defaut = 1;

struct reglages {
  std::uint64_t sessions = 1000;
  std::uint64_t graine = graine_par_defaut;
  std::chrono::milliseconds delai{2000};
  std::uint64_t memoire_mio = 512;  // the program's address space; 0 for no limit
  std::optional<std::string> minimum;
  std::vector<std::string> commande;  // the program and its arguments
  bool aide = false;                  // --aide: the usage alone
};

// What the command line gave: the settings, or what is wrong with it.
struct lecture_arguments {
  reglages r;
  std::optional<std::string> erreur;
};

// Returns: the settings that arguments, those after the program's own
// name, give; options may also be written --option=VALEUR, and the first
// word that is not an option starts the program's command when -- does
// not come first.
lecture_arguments lire_arguments(std::span<const char* const> arguments);

// The usage line.
extern const char* const usage;
