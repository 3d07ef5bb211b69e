// The student's program run as a child process on one session: its standard
// input the session, written as it reads; its standard output read up to a
// limit; its standard error thrown away; stopped past its time limit, and
// under limits of memory, processor time and core files that the launcher
// sets. It runs in a process group of its own, killed whole and reaped on
// every path, so that nothing it starts outlives its session.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "issue.h"

// The program under test.
struct programme {
  std::string chemin;                  // what exec is given
  std::vector<std::string> arguments;  // its argv, the name it was called by first
  std::string lanceur;                 // the checker's own program, which starts it
};

struct limites {
  std::chrono::milliseconds delai{2000};
  std::size_t sortie_max = 0;             // bytes read before the program is stopped
  std::uint64_t memoire = 512ULL << 20U;  // bytes of address space; 0 for no limit
};

// The program could not be started: exec failed, or a pipe or fork did.
class lancement_impossible : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The checker was interrupted while the program ran; it has been stopped.
class interrompu : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "interrompu"; }
};

// Returns: the file that exec would run for nom: nom itself when it holds
// a slash, else the first file of that name in PATH; nothing unless it may
// be executed.
std::optional<std::string> trouver_programme(std::string_view nom);

// Effects: runs p on entree within l; from the first call on, SIGPIPE is
// ignored. Returns: what it wrote and how it ended. Throws:
// lancement_impossible, interrompu.
issue executer(const programme& p, std::string_view entree, const limites& l);
