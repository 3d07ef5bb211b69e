#include "lanceur.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <string_view>

namespace {

// No one types a name like this: a run of the checker cannot take this role.
constexpr std::string_view role = "uens-comparer (lanceur)";

// [role, parent, memoire, processeur, chemin, argv of the program...]
constexpr std::size_t avant_le_programme = 5;

rlim_t nombre(const char* texte) {
  const std::string_view t(texte);
  std::uint64_t n = 0;
  std::from_chars(t.data(), t.data() + t.size(), n);
  return static_cast<rlim_t>(n);
}

}  // namespace

std::vector<std::string> arguments_du_lanceur(const limites_du_lanceur& l, const std::string& chemin,
                                              const std::vector<std::string>& arguments) {
  std::vector<std::string> a{std::string(role), std::to_string(getpid()), std::to_string(l.memoire),
                             std::to_string(l.processeur), chemin};
  a.insert(a.end(), arguments.begin(), arguments.end());
  return a;
}

bool est_lanceur(std::span<char*> argv) { return argv.size() > avant_le_programme && argv[0] == role; }

void lancer(std::span<char*> argv) {
  // A checker killed outright takes the program with it, even one that
  // sleeps, which no limit of processor time would stop; should it be gone
  // already, the program does not start.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (static_cast<rlim_t>(getppid()) != nombre(argv[1])) _exit(127);
  const rlim_t memoire = nombre(argv[2]);
  const rlim_t processeur = nombre(argv[3]);
  const rlimit aucun{0, 0};
  const rlimit espace{memoire, memoire};
  // The wall clock stops the program first; this, should the checker die.
  const rlimit temps{processeur, processeur + 1};
  setrlimit(RLIMIT_CORE, &aucun);
  if (memoire != 0) setrlimit(RLIMIT_AS, &espace);
  setrlimit(RLIMIT_CPU, &temps);
  fcntl(compte_rendu_du_lanceur, F_SETFD, FD_CLOEXEC);
  execv(argv[4], argv.subspan(avant_le_programme).data());
  const int erreur = errno;
  // Should this write fail, the status 127 still tells that something did.
  const ssize_t ecrit = write(compte_rendu_du_lanceur, &erreur, sizeof erreur);
  (void)ecrit;
  _exit(127);
}
