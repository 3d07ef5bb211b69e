#include "enfant.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "interruption.h"
#include "lanceur.h"

namespace {

using horloge = std::chrono::steady_clock;

// A file descriptor, closed when it goes.
class descripteur {
 public:
  descripteur() = default;
  explicit descripteur(int fd) noexcept : fd_(fd) {}
  descripteur(descripteur&& d) noexcept : fd_(std::exchange(d.fd_, -1)) {}
  descripteur& operator=(descripteur&& d) noexcept {
    fermer();
    fd_ = std::exchange(d.fd_, -1);
    return *this;
  }
  descripteur(const descripteur&) = delete;
  descripteur& operator=(const descripteur&) = delete;
  ~descripteur() { fermer(); }

  [[nodiscard]] int fd() const noexcept { return fd_; }
  [[nodiscard]] bool ouvert() const noexcept { return fd_ >= 0; }
  void fermer() noexcept {
    if (fd_ >= 0) close(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

struct tube {
  descripteur lecture;
  descripteur ecriture;
};

// Every end close-on-exec from the start, so that no child that another
// thread starts meanwhile inherits it, keeps a session's pipe open and so
// hides its end.
tube ouvrir_tube() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw lancement_impossible(std::string("pipe: ") + std::strerror(errno));
  return {descripteur(fds[0]), descripteur(fds[1])};
}

// The launcher's arguments, kept alive for posix_spawn.
struct arguments {
  std::vector<std::string> mots;
  std::vector<char*> argv;
};

arguments preparer(const programme& p, const limites& l) {
  // Past the time limit by a second, as a last resort.
  const auto secondes = static_cast<std::uint64_t>(std::chrono::ceil<std::chrono::seconds>(l.delai).count() + 1);
  arguments a{arguments_du_lanceur({.memoire = l.memoire, .processeur = secondes}, p.chemin, p.arguments), {}};
  for (std::string& m : a.mots) a.argv.push_back(m.data());
  a.argv.push_back(nullptr);
  return a;
}

// The child, killed with its whole group and reaped when it goes, unless
// it was reaped before.
class enfant {
 public:
  explicit enfant(pid_t pid) noexcept : pid_(pid) {}
  enfant(const enfant&) = delete;
  enfant& operator=(const enfant&) = delete;
  ~enfant() { arreter(); }

  // Returns: how it ended, once it has, without reaping it: until then its
  // group cannot be taken by another.
  [[nodiscard]] std::optional<issue> termine() const {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) {
      return std::nullopt;
    }
    if (info.si_code == CLD_EXITED) return issue{.sortie = {}, .f = fin::statut, .code = info.si_status};
    return issue{.sortie = {}, .f = fin::signal, .code = info.si_status};
  }

  // Effects: kills what is left of its group, without reaping it.
  void tuer_le_groupe() const noexcept {
    if (pid_ > 0) kill(-pid_, SIGKILL);
  }

  // Effects: kills its group, whatever is left of it, and reaps it.
  void arreter() noexcept {
    if (pid_ <= 0) return;
    tuer_le_groupe();
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

// The pipes of one run.
struct tubes {
  tube entree = ouvrir_tube();
  tube sortie = ouvrir_tube();
  tube compte_rendu = ouvrir_tube();  // where a failed exec says why
};

// What posix_spawn does in the child before exec: the pipes and /dev/null
// on its standard descriptors, the launcher's report on its own, a process
// group of its own, and SIGPIPE back to its default, which the checker
// ignores and exec would keep ignored.
class actions {
 public:
  actions(const tubes& t, const descripteur& nul) {
    posix_spawn_file_actions_init(&fichiers_);
    posix_spawnattr_init(&attributs_);
    posix_spawn_file_actions_adddup2(&fichiers_, t.entree.lecture.fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fichiers_, t.sortie.ecriture.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fichiers_, nul.fd(), STDERR_FILENO);
    // Last, for its number may be one of those just duplicated.
    posix_spawn_file_actions_adddup2(&fichiers_, t.compte_rendu.ecriture.fd(), compte_rendu_du_lanceur);
    sigset_t defaut;
    sigemptyset(&defaut);
    sigaddset(&defaut, SIGPIPE);
    sigset_t aucun;
    sigemptyset(&aucun);
    posix_spawnattr_setsigdefault(&attributs_, &defaut);
    posix_spawnattr_setsigmask(&attributs_, &aucun);
    posix_spawnattr_setpgroup(&attributs_, 0);
    posix_spawnattr_setflags(&attributs_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  actions(const actions&) = delete;
  actions& operator=(const actions&) = delete;
  ~actions() {
    posix_spawnattr_destroy(&attributs_);
    posix_spawn_file_actions_destroy(&fichiers_);
  }

  [[nodiscard]] const posix_spawn_file_actions_t* fichiers() const { return &fichiers_; }
  [[nodiscard]] const posix_spawnattr_t* attributs() const { return &attributs_; }

 private:
  posix_spawn_file_actions_t fichiers_{};
  posix_spawnattr_t attributs_{};
};

// Returns: the launcher started on t's far ends. Throws: lancement_impossible.
pid_t demarrer(const programme& p, arguments& a, const tubes& t, const descripteur& nul) {
  const actions x(t, nul);
  pid_t pid = -1;
  const int erreur = posix_spawn(&pid, p.lanceur.c_str(), x.fichiers(), x.attributs(), a.argv.data(), environ);
  if (erreur != 0) throw lancement_impossible(p.lanceur + ": " + std::strerror(erreur));
  return pid;
}

// Effects: waits for the exec in the child. Throws: lancement_impossible.
void attendre_exec(descripteur& compte_rendu, const std::string& chemin) {
  int erreur = 0;
  ssize_t n = 0;
  do {
    n = read(compte_rendu.fd(), &erreur, sizeof erreur);
  } while (n < 0 && errno == EINTR);
  if (n == sizeof erreur) throw lancement_impossible(chemin + ": " + std::strerror(erreur));
}

// The session going in and the output coming out.
struct echange {
  descripteur entree;
  descripteur sortie;
  std::string_view a_ecrire;
  std::string lu;
};

enum class arret { fin_de_sortie, trop_long, delai };

void verifier_interruption(const pollfd& p) {
  if (p.revents != 0) throw interrompu();
}

void ecrire(echange& e) {
  constexpr std::size_t bloc = 65536;
  const ssize_t n = write(e.entree.fd(), e.a_ecrire.data(), std::min(e.a_ecrire.size(), bloc));
  if (n > 0) {
    e.a_ecrire.remove_prefix(static_cast<std::size_t>(n));
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    e.a_ecrire = {};  // it reads no more
  }
  // At the end of the session, its end of input.
  if (e.a_ecrire.empty()) e.entree.fermer();
}

// Returns: false at the end of the output.
bool lire(echange& e) {
  constexpr std::size_t bloc = 65536;
  const std::size_t avant = e.lu.size();
  e.lu.resize(avant + bloc);
  const ssize_t n = read(e.sortie.fd(), e.lu.data() + avant, bloc);
  e.lu.resize(avant + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  return n > 0 || (n < 0 && errno == EINTR);
}

int millisecondes_avant(horloge::time_point limite) {
  const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - horloge::now()).count();
  return static_cast<int>(std::max<decltype(reste)>(reste, 0));
}

// Effects: feeds the session in and reads the output out until the output
// ends, passes sortie_max or the time runs out. Once the child has ended,
// what it started and left holding its output is killed, so that the end
// of the output comes.
arret pomper(echange& e, const enfant& c, horloge::time_point limite, std::size_t sortie_max) {
  constexpr int veille = 10;  // milliseconds between looks at whether it ended
  if (e.a_ecrire.empty()) e.entree.fermer();
  for (;;) {
    const int reste = millisecondes_avant(limite);
    if (reste == 0) return arret::delai;
    std::array<pollfd, 3> fds{{{e.sortie.fd(), POLLIN, 0},
                               {e.entree.ouvert() ? e.entree.fd() : -1, POLLOUT, 0},
                               {descripteur_d_interruption(), POLLIN, 0}}};
    const int prets = poll(fds.data(), fds.size(), std::min(reste, veille));
    if (prets == 0 && c.termine()) c.tuer_le_groupe();
    if (prets <= 0) continue;
    verifier_interruption(fds[2]);
    if (fds[1].revents != 0) ecrire(e);
    if (fds[0].revents != 0 && !lire(e)) return arret::fin_de_sortie;
    if (e.lu.size() > sortie_max) return arret::trop_long;
  }
}

// Returns: how the child ended, once its output has, or nothing if it is
// still running at the limit.
std::optional<issue> attendre_fin(const enfant& c, horloge::time_point limite) {
  // It has closed its output, and most often is already ending.
  for (std::chrono::microseconds pause{20}; horloge::now() < limite;
       pause = std::min(pause * 2, std::chrono::microseconds(1000))) {
    if (auto i = c.termine()) return i;
    std::array<pollfd, 1> fds{{{descripteur_d_interruption(), POLLIN, 0}}};
    if (pause < std::chrono::milliseconds(1)) {
      std::this_thread::sleep_for(pause);
    } else if (poll(fds.data(), fds.size(), 1) > 0) {
      verifier_interruption(fds[0]);
    }
  }
  return c.termine();
}

issue conclure(const enfant& c, arret a, horloge::time_point limite) {
  if (a == arret::trop_long) return {.sortie = {}, .f = fin::trop_long, .code = 0};
  if (a == arret::fin_de_sortie) {
    if (auto i = attendre_fin(c, limite)) return *i;
  }
  return {.sortie = {}, .f = fin::delai, .code = 0};
}

}  // namespace

std::optional<std::string> trouver_programme(std::string_view nom) {
  if (nom.empty()) return std::nullopt;
  if (nom.find('/') != std::string_view::npos) {
    if (access(std::string(nom).c_str(), X_OK) != 0) return std::nullopt;
    return std::string(nom);
  }
  const char* chemins = std::getenv("PATH");
  std::string_view reste = chemins != nullptr ? chemins : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t deux_points = reste.find(':');
    std::string dossier(reste.substr(0, deux_points));
    const std::string chemin = (dossier.empty() ? std::string(".") : dossier) + "/" + std::string(nom);
    if (access(chemin.c_str(), X_OK) == 0) return chemin;
    if (deux_points == std::string_view::npos) return std::nullopt;
    reste.remove_prefix(deux_points + 1);
  }
}

issue executer(const programme& p, std::string_view entree, const limites& l) {
  // A program that stops reading its input is reported, not a reason to die.
  static const bool sigpipe_ignore = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)sigpipe_ignore;
  // Once interrupted, no child more.
  if (signal_note() != 0) throw interrompu();
  arguments lanceur = preparer(p, l);
  const descripteur nul(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!nul.ouvert()) throw lancement_impossible(std::string("/dev/null: ") + std::strerror(errno));
  tubes t;
  enfant c(demarrer(p, lanceur, t, nul));
  const auto limite = horloge::now() + l.delai;
  t.entree.lecture.fermer();
  t.sortie.ecriture.fermer();
  t.compte_rendu.ecriture.fermer();
  attendre_exec(t.compte_rendu.lecture, p.chemin);
  fcntl(t.entree.ecriture.fd(), F_SETFL, O_NONBLOCK);
  echange e{std::move(t.entree.ecriture), std::move(t.sortie.lecture), entree, {}};
  const arret a = pomper(e, c, limite, l.sortie_max);
  issue i = conclure(c, a, limite);
  c.arreter();
  i.sortie = std::move(e.lu);
  return i;
}
