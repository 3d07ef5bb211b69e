// The launcher: the checker's own program started in a role of its own,
// which puts the limits of one run on itself, then becomes the program under
// test. posix_spawn starts a child without copying the checker, which fork
// from a threaded process does at great cost, but cannot set limits: this
// role, between the two, does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The descriptor on which the launcher writes the errno of an exec that
// failed; exec closes it when it succeeds.
constexpr int compte_rendu_du_lanceur = 3;

struct limites_du_lanceur {
  std::uint64_t memoire;     // bytes of address space, 0 for no limit
  std::uint64_t processeur;  // seconds of processor time
};

// Returns: the arguments that start the launcher, the name of its role
// first, then this process's id, for the program at chemin called with
// arguments.
std::vector<std::string> arguments_du_lanceur(const limites_du_lanceur& l, const std::string& chemin,
                                              const std::vector<std::string>& arguments);

// Returns: whether the program was started in the launcher's role.
bool est_lanceur(std::span<char*> argv);

// Effects: sets the limits that argv gives, then execs its program; if
// that fails, writes why on compte_rendu_du_lanceur and exits with 127.
[[noreturn]] void lancer(std::span<char*> argv);
