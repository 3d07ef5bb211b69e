// The student's program run as a child process on one session: its standard
// input the session, written as it reads; its standard output read up to a
// limit; the start of its standard error kept; stopped past its time limit,
// in an empty folder with a clean environment, under limits of
// memory, processor time, file size and core files set between the fork
// and the exec, and without sockets. It runs in a session of its own; where
// the system allows it, it is the first process of user and process
// namespaces of its own, so that the kernel kills whatever it starts when
// it ends, whatever group or session that moved to; elsewhere the checker,
// a subreaper, kills what it leaves behind. The session ends when the
// program does, whoever else holds its output open.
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
  std::string chemin;                        // what exec is given
  std::vector<std::string> arguments;        // its argv, the name it was called by first
  std::vector<std::string> environnement{};  // NAME=VALUE, added to the clean environment
};

// How the program is kept from what it starts outliving it.
enum class isolement {
  espaces,  // namespaces where the system allows them, else a process group
  groupe,   // a process group and the checker as subreaper, always
};

struct limites {
  std::chrono::milliseconds delai{2000};
  std::size_t sortie_max = 0;             // bytes read before the program is stopped
  std::uint64_t memoire = 512ULL << 20U;  // bytes of address space; 0 for no limit
  isolement i = isolement::espaces;
};

// What the program may write to files and how many processes it may run
// at once, where the kernel counts them for its session alone.
constexpr std::uint64_t fichier_max = 64ULL << 20U;
constexpr std::uint64_t processus_max = 64;
// The bytes of its standard error kept.
constexpr std::size_t erreurs_max = 65536;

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

// Returns: whether the last run that asked for namespaces had them.
bool espaces_disponibles() noexcept;

// Effects: removes the folder that the runs of this thread start in, which
// goes with the thread otherwise: for a process that ends by a signal.
void retirer_le_dossier_du_fil() noexcept;
