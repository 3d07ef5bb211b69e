// The checker's command line:
//   uens-comparer [--sessions N] [--graine S] [--delai SECONDES] [--memoire MIO] [--jobs N] [--asan]
//                 [--minimum FICHIER] -- PROGRAMME [ARGUMENTS...]
//   uens-comparer [options] [--cc CC] [--cflags OPTIONS] [--csv F] [--junit F] [--html F]
//                 [--rapports DOSSIER] --classe DOSSIER
//   uens-comparer --help | --aide | --version
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The seed used when none is given, said in every report.
constexpr std::uint64_t graine_par_defaut = 1;

// What the command line asks for: a comparison, or a text alone.
enum class demande { comparaison, aide, version };

struct reglages {
  std::uint64_t sessions = 1000;
  std::uint64_t graine = graine_par_defaut;
  std::chrono::milliseconds delai{2000};
  std::uint64_t memoire_mio = 512;  // the program's address space; 0 for no limit
  std::optional<std::string> minimum;
  unsigned jobs = 0;                  // sessions and builds at a time; 0 for one a processor that it may use
  bool asan = false;                  // programs built, or run, with AddressSanitizer and UBSan
  std::optional<std::string> classe;  // the folder of a class, one student an entry
  std::optional<std::string> cc;      // the compiler, else $CC, else cc
  std::optional<std::string> cflags;  // its options, else -O2 -std=c11
  std::optional<std::string> csv;
  std::optional<std::string> junit;
  std::optional<std::string> html;
  std::optional<std::string> rapports;  // the folder of each student's report and shortest input
  std::vector<std::string> commande;    // the program and its arguments
  demande d = demande::comparaison;     // or the text alone that the options ask for
};

// What the command line gave: the settings, or what is wrong with it.
struct lecture_arguments {
  reglages r;
  std::optional<std::string> erreur;
};

// Returns: the settings that arguments, those after the program's own
// name, give; options may also be written --option=VALEUR, and the first
// word that is not an option starts the program's command when -- does
// not come first. The first --help, --aide or --version among the options
// asks for its text alone, and what follows it is not read. With
// --classe no program is given; the options of a class are refused without.
lecture_arguments lire_arguments(std::span<const char* const> arguments);

// What --help and --aide write: the usage, each option, where to read more.
extern const std::string_view aide;
// The usage lines alone, shown after an error on the command line.
extern const std::string_view usage;
