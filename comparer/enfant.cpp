#include "enfant.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>
#include <utility>

#include "interruption.h"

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
// thread starts meanwhile inherits it and keeps a session's pipe open.
tube ouvrir_tube() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw lancement_impossible(std::string("pipe: ") + std::strerror(errno));
  return {descripteur(fds[0]), descripteur(fds[1])};
}

// The folder that each run of a thread starts in, made at its first run,
// emptied after each and removed with the thread: a folder made and
// removed for every run would take the lock of the temporary folder, which
// every thread and every other user share, twice a run.
class dossier {
 public:
  dossier() = default;
  dossier(const dossier&) = delete;
  dossier& operator=(const dossier&) = delete;
  ~dossier() { retirer(); }

  // Returns: the folder, made if it is not. Throws: lancement_impossible.
  const std::string& chemin() {
    if (!chemin_.empty()) return chemin_;
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/uens-comparer.XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) {
      throw lancement_impossible("mkdtemp " + modele + ": " + std::strerror(errno));
    }
    chemin_ = std::move(modele);
    return chemin_;
  }

  // Effects: removes what a run left there; the folder itself if that fails.
  void vider() noexcept {
    if (chemin_.empty()) return;
    std::error_code e;
    for (std::filesystem::directory_iterator i(chemin_, e), fin; !e && i != fin; i.increment(e)) {
      std::error_code e2;
      std::filesystem::remove_all(i->path(), e2);
      if (e2) e = e2;
    }
    if (e) retirer();
  }

  void retirer() noexcept {
    if (chemin_.empty()) return;
    std::error_code e;
    std::filesystem::remove_all(chemin_, e);
    chemin_.clear();
  }

 private:
  std::string chemin_;
};

thread_local dossier dossier_du_fil;

// Empties the thread's folder when a run ends, however it ends.
class apres_la_course {
 public:
  apres_la_course() = default;
  apres_la_course(const apres_la_course&) = delete;
  apres_la_course& operator=(const apres_la_course&) = delete;
  ~apres_la_course() { dossier_du_fil.vider(); }
};

#if defined(__x86_64__)
constexpr std::uint32_t architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t architecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t architecture = 0;  // no filter where it is not known
#endif

constexpr std::uint32_t refus(int erreur) { return SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(erreur); }

// The system calls that the program may not make: no socket, and so no
// network, which a namespace of its own would also give at the price of
// far more than the rest of a start; nor io_uring, which can open sockets
// as well, nor the calls of another architecture's numbering, which the
// filter does not read.
constexpr std::array<sock_filter, 11> filtre{{
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, architecture, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, refus(ENOSYS)),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    // x32's numbers, past 2^30 on x86-64.
    BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000U, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, refus(ENOSYS)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, refus(EACCES)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_io_uring_setup, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, refus(ENOSYS)),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
}};

// Everything the child needs between clone and exec, made before: it
// shares the checker's memory there and may allocate nothing.
struct depart {
  const char* chemin = nullptr;
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  const char* dossier = nullptr;
  std::array<int, 3> standards{};  // its standard input, output and error
  rlim_t memoire = 0;
  rlim_t processeur = 0;
  bool espaces = false;
  pid_t parent = 0;
  int erreur = 0;  // the errno of the exec or of the step that failed, set by the child
};

[[noreturn]] __attribute__((no_sanitize("address", "undefined"))) void echouer(depart& d) {
  d.erreur = errno;
  _exit(127);
}

// The child, from clone to exec: async-signal-safe calls only, for it runs
// on the checker's memory while the thread that cloned it waits.
__attribute__((no_sanitize("address", "undefined"))) int demarrer_enfant(void* p) {
  depart& d = *static_cast<depart*>(p);
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  // The checker ignores SIGPIPE, which exec would keep ignored; its
  // handlers must not run here, on its memory, once signals are unblocked.
  sigaction(SIGPIPE, &defaut, nullptr);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction avant {};
    if (sigaction(s, nullptr, &avant) == 0 && avant.sa_handler != SIG_IGN) sigaction(s, &defaut, nullptr);
  }
  sigset_t aucun;
  sigemptyset(&aucun);
  sigprocmask(SIG_SETMASK, &aucun, nullptr);
  // A checker killed outright takes the program with it, and with it its
  // whole namespace; should it be gone already, the program does not start.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) echouer(d);
  if (!d.espaces && getppid() != d.parent) _exit(127);
  // A session of its own, and so a group: a signal to its group, which a
  // namespace does not bound, reaches neither the checker nor its terminal.
  if (setsid() < 0) echouer(d);
  for (int fd = 0; fd < 3; ++fd) {
    if (dup2(d.standards[static_cast<std::size_t>(fd)], fd) < 0) echouer(d);
  }
  if (chdir(d.dossier) != 0) echouer(d);
  // No set-user-ID program gives it more rights, which a filter requires of a process without them.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) echouer(d);
  if (architecture != 0) {
    const sock_fprog programme{static_cast<unsigned short>(filtre.size()), const_cast<sock_filter*>(filtre.data())};
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) != 0) echouer(d);
  }
  const rlimit aucune{0, 0};
  const rlimit espace{d.memoire, d.memoire};
  // The wall clock stops the program first; this, should the checker die.
  const rlimit temps{d.processeur, d.processeur + 1};
  const rlimit fichier{fichier_max, fichier_max};
  // Counted per user and user namespace: in one of its own, the session's
  // processes alone; outside, every process of the user, which no limit
  // for one session could bound.
  const rlimit processus{processus_max, processus_max};
  if (setrlimit(RLIMIT_CORE, &aucune) != 0 || setrlimit(RLIMIT_CPU, &temps) != 0 ||
      setrlimit(RLIMIT_FSIZE, &fichier) != 0 || (d.memoire != 0 && setrlimit(RLIMIT_AS, &espace) != 0) ||
      (d.espaces && setrlimit(RLIMIT_NPROC, &processus) != 0)) {
    echouer(d);
  }
  execve(d.chemin, d.argv, d.envp);
  echouer(d);
}

// Namespaces are asked for until the system refuses them once.
std::atomic<bool> espaces_refuses{false};
std::atomic<bool> espaces_obtenus{false};

// The pids of the programs that the checker runs, which the search for
// orphans must leave alone. Starts share demarrages, through the clone and
// the pid's registration, so that they run side by side; a search has it
// alone, and so sees every child it finds registered.
std::shared_mutex demarrages;
std::mutex enfants_m;
std::set<pid_t> enfants_en_cours;

void devenir_ramasseur() {
  static const bool fait = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  (void)fait;
}

// The child: started, killed with all it started and reaped when it goes,
// unless it was reaped before.
class enfant {
 public:
  enfant(depart& d, bool espaces) {
    constexpr std::size_t taille_pile = 65536;
    thread_local std::vector<char> pile(taille_pile);
    const int drapeaux = CLONE_VM | CLONE_VFORK | SIGCHLD | (espaces ? CLONE_NEWUSER | CLONE_NEWPID : 0);
    d.espaces = espaces;
    d.parent = getpid();
    sigset_t tous;
    sigset_t avant;
    sigfillset(&tous);
    // No handler of the checker may run in the child, on its memory.
    pthread_sigmask(SIG_SETMASK, &tous, &avant);
    int erreur = 0;
    {
      const std::shared_lock<std::shared_mutex> depart(demarrages);
      pid_ = clone(demarrer_enfant, pile.data() + pile.size(), drapeaux, &d);
      erreur = errno;
      const std::lock_guard<std::mutex> v(enfants_m);
      if (pid_ > 0) enfants_en_cours.insert(pid_);
    }
    pthread_sigmask(SIG_SETMASK, &avant, nullptr);
    if (pid_ < 0) {
      errno = erreur;
      return;
    }
    espaces_ = espaces;
    pidfd_ = descripteur(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
  }
  enfant(const enfant&) = delete;
  enfant& operator=(const enfant&) = delete;
  ~enfant() { arreter(); }

  [[nodiscard]] pid_t pid() const noexcept { return pid_; }
  // Returns: a descriptor readable once it has ended, if the system has one.
  [[nodiscard]] int pidfd() const noexcept { return pidfd_.fd(); }

  // Returns: how it ended, once it has, without reaping it: until then its
  // number, and its group's, cannot be taken by another.
  [[nodiscard]] std::optional<issue> termine() const {
    siginfo_t info{};
    if (pid_ <= 0 || waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid == 0) {
      return std::nullopt;
    }
    if (info.si_code == CLD_EXITED) return issue{.sortie = {}, .f = fin::statut, .code = info.si_status};
    return issue{.sortie = {}, .f = fin::signal, .code = info.si_status};
  }

  // Effects: kills it and all it started that can be found, without reaping it.
  void tuer() const noexcept {
    if (pid_ <= 0) return;
    // Its namespace goes with it; outside one, its group, then whatever
    // left the group and came to the checker as an orphan.
    kill(pid_, SIGKILL);
    if (!espaces_) {
      kill(-pid_, SIGKILL);
      tuer_les_orphelins();
    }
  }

  // Effects: kills it with all it started, and reaps it, waiting a while at
  // most: SIGKILL ends any process but one stuck in the kernel.
  void arreter() noexcept {
    if (pid_ <= 0) return;
    tuer();
    std::array<pollfd, 1> fds{{{pidfd_.fd(), POLLIN, 0}}};
    constexpr int attente = 10;
    for (int i = 0; i < 500 && !termine(); ++i) {
      if (pidfd_.ouvert()) {
        (void)poll(fds.data(), fds.size(), attente);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(attente));
      }
    }
    (void)waitpid(pid_, nullptr, WNOHANG);
    if (!espaces_) tuer_les_orphelins();
    const std::lock_guard<std::mutex> v(enfants_m);
    enfants_en_cours.erase(pid_);
    pid_ = -1;
  }

  // Effects: kills and reaps the checker's children that are not programs
  // of running sessions: what programs started and left, come to it as to
  // their subreaper.
  static void tuer_les_orphelins() noexcept {
    try {
      const std::string moi = std::to_string(getpid());
      std::vector<pid_t> orphelins;
      const std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
      if (!proc) return;
      while (const dirent* e = readdir(proc.get())) {
        const auto pid = static_cast<pid_t>(std::strtol(e->d_name, nullptr, 10));
        if (pid > 0 && parent_de(pid) == moi) orphelins.push_back(pid);
      }
      const std::unique_lock<std::shared_mutex> seul(demarrages);
      const std::lock_guard<std::mutex> v(enfants_m);
      for (const pid_t pid : orphelins) {
        if (enfants_en_cours.contains(pid)) continue;
        kill(pid, SIGKILL);
        (void)waitpid(pid, nullptr, 0);
      }
    } catch (...) {
      // Out of memory: the orphans are left to the next search.
    }
  }

 private:
  // Returns: the parent's pid of pid, as /proc says it, or "".
  static std::string parent_de(pid_t pid) {
    const std::string chemin = "/proc/" + std::to_string(pid) + "/stat";
    const descripteur f(open(chemin.c_str(), O_RDONLY | O_CLOEXEC));
    std::array<char, 512> t{};
    const ssize_t n = f.ouvert() ? read(f.fd(), t.data(), t.size() - 1) : -1;
    if (n <= 0) return "";
    // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
    const std::string_view s(t.data(), static_cast<std::size_t>(n));
    const std::size_t fin_nom = s.rfind(')');
    if (fin_nom == std::string_view::npos || fin_nom + 4 >= s.size()) return "";
    const std::string_view reste = s.substr(fin_nom + 4);
    return std::string(reste.substr(0, reste.find(' ')));
  }

  pid_t pid_ = -1;
  bool espaces_ = false;
  descripteur pidfd_;
};

// The words of one start, kept alive until the exec.
struct mots {
  std::vector<std::string> textes;
  std::vector<char*> pointeurs;
  char* const* tableau() {
    pointeurs.clear();
    for (std::string& t : textes) pointeurs.push_back(t.data());
    pointeurs.push_back(nullptr);
    return pointeurs.data();
  }
};

// The clean environment: a search path, a home and a temporary folder
// that are the run's own folder, the C locale, and what the caller adds.
mots environnement(const programme& p, const std::string& dossier) {
  mots m{{"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + dossier, "TMPDIR=" + dossier, "LC_ALL=C"}, {}};
  m.textes.insert(m.textes.end(), p.environnement.begin(), p.environnement.end());
  return m;
}

// The session going in and the output coming out.
struct echange {
  descripteur entree;
  descripteur sortie;
  descripteur erreurs;
  std::string_view a_ecrire;
  std::string lu;
  std::string erreurs_lues;
};

enum class arret { fin_du_programme, trop_long, delai };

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

// Effects: reads what d holds now into texte, up to max bytes kept, and
// closes d at its end. Returns: false when nothing more is there for now.
bool lire(descripteur& d, std::string& texte, std::size_t max) {
  constexpr std::size_t bloc = 65536;
  std::array<char, bloc> jetes{};
  const bool garder = texte.size() < max;
  const std::size_t avant = texte.size();
  if (garder) texte.resize(avant + bloc);
  const ssize_t n = read(d.fd(), garder ? texte.data() + avant : jetes.data(), bloc);
  if (garder) texte.resize(avant + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) d.fermer();
  return n > 0 || (n < 0 && errno == EINTR);
}

// Effects: reads what the pipes hold, without waiting for more: those who
// still hold them open once the program has ended are not waited for.
void vider(echange& e, std::size_t sortie_max) {
  while (e.sortie.ouvert() && e.lu.size() <= sortie_max && lire(e.sortie, e.lu, sortie_max + 1)) {
  }
  while (e.erreurs.ouvert() && lire(e.erreurs, e.erreurs_lues, erreurs_max)) {
  }
  if (e.erreurs_lues.size() > erreurs_max) e.erreurs_lues.resize(erreurs_max);
}

int millisecondes_avant(horloge::time_point limite) {
  const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - horloge::now()).count();
  return static_cast<int>(std::max<decltype(reste)>(reste, 0));
}

using attentes = std::array<pollfd, 5>;  // output, error, input, interruption, end

// Effects: writes and reads what the pipes that poll found ready allow.
void servir(echange& e, const attentes& fds, std::size_t sortie_max) {
  verifier_interruption(fds[3]);
  if (fds[2].revents != 0) ecrire(e);
  if (fds[0].revents != 0) (void)lire(e.sortie, e.lu, sortie_max + 1);
  if (fds[1].revents != 0) {
    (void)lire(e.erreurs, e.erreurs_lues, erreurs_max);
    if (e.erreurs_lues.size() > erreurs_max) e.erreurs_lues.resize(erreurs_max);
  }
}

// Effects: feeds the session in and reads the outputs until the program
// ends, its output passes sortie_max or the time runs out.
arret pomper(echange& e, const enfant& c, horloge::time_point limite, std::size_t sortie_max) {
  // Without a descriptor for its end, a look at whether it ended this often.
  constexpr int veille = 10;
  if (e.a_ecrire.empty()) e.entree.fermer();
  // Until its descriptor says it ended, it has not: no need to ask.
  bool peut_etre_fini = true;
  for (;;) {
    if (peut_etre_fini && c.termine()) {
      vider(e, sortie_max);
      return e.lu.size() > sortie_max ? arret::trop_long : arret::fin_du_programme;
    }
    const int reste = millisecondes_avant(limite);
    if (reste == 0) return arret::delai;
    attentes fds{{{e.sortie.ouvert() ? e.sortie.fd() : -1, POLLIN, 0},
                  {e.erreurs.ouvert() ? e.erreurs.fd() : -1, POLLIN, 0},
                  {e.entree.ouvert() ? e.entree.fd() : -1, POLLOUT, 0},
                  {descripteur_d_interruption(), POLLIN, 0},
                  {c.pidfd(), POLLIN, 0}}};
    const int prets = poll(fds.data(), fds.size(), c.pidfd() >= 0 ? reste : std::min(reste, veille));
    peut_etre_fini = c.pidfd() < 0 || fds[4].revents != 0;
    if (prets <= 0) continue;
    servir(e, fds, sortie_max);
    if (e.lu.size() > sortie_max) return arret::trop_long;
  }
}

issue conclure(const enfant& c, arret a) {
  if (a == arret::trop_long) return {.sortie = {}, .f = fin::trop_long, .code = 0};
  if (a == arret::fin_du_programme) {
    if (auto i = c.termine()) return *i;
  }
  return {.sortie = {}, .f = fin::delai, .code = 0};
}

void non_bloquant(const descripteur& d) { fcntl(d.fd(), F_SETFL, fcntl(d.fd(), F_GETFL) | O_NONBLOCK); }

// Returns: the child started on d, in namespaces of its own when asked and
// allowed. Throws: lancement_impossible.
std::unique_ptr<enfant> demarrer(depart& d, isolement i) {
  const bool espaces = i == isolement::espaces && !espaces_refuses.load();
  if (espaces) {
    auto c = std::make_unique<enfant>(d, true);
    if (c->pid() > 0) {
      espaces_obtenus.store(true);
      return c;
    }
    // Refused by the system's policy, or its count of namespaces reached.
    if (errno != EPERM && errno != EINVAL && errno != ENOSPC && errno != EUSERS && errno != ENOSYS) {
      throw lancement_impossible(std::string("clone: ") + std::strerror(errno));
    }
    espaces_refuses.store(true);
  }
  espaces_obtenus.store(false);
  devenir_ramasseur();
  auto c = std::make_unique<enfant>(d, false);
  if (c->pid() < 0) throw lancement_impossible(std::string("clone: ") + std::strerror(errno));
  return c;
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

bool espaces_disponibles() noexcept { return espaces_obtenus.load(); }

void retirer_le_dossier_du_fil() noexcept { dossier_du_fil.retirer(); }

issue executer(const programme& p, std::string_view entree, const limites& l) {
  // A program that stops reading its input is reported, not a reason to die.
  static const bool sigpipe_ignore = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)sigpipe_ignore;
  // Once interrupted, no child more.
  if (signal_note() != 0) throw interrompu();
  // It runs from its own folder: a path relative to ours would not be found.
  const std::string chemin =
      p.chemin.starts_with('/') ? p.chemin : (std::filesystem::current_path() / p.chemin).string();
  const apres_la_course videur;
  const std::string& ici = dossier_du_fil.chemin();
  mots argv{p.arguments, {}};
  mots envp = environnement(p, ici);
  tube entree_t = ouvrir_tube();
  tube sortie_t = ouvrir_tube();
  tube erreurs_t = ouvrir_tube();
  // Past the time limit by a second, as a last resort.
  const auto secondes = std::chrono::ceil<std::chrono::seconds>(l.delai).count() + 1;
  depart d{.chemin = chemin.c_str(),
           .argv = argv.tableau(),
           .envp = envp.tableau(),
           .dossier = ici.c_str(),
           .standards = {entree_t.lecture.fd(), sortie_t.ecriture.fd(), erreurs_t.ecriture.fd()},
           .memoire = static_cast<rlim_t>(l.memoire),
           .processeur = static_cast<rlim_t>(secondes)};
  const std::unique_ptr<enfant> c = demarrer(d, l.i);
  const auto limite = horloge::now() + l.delai;
  entree_t.lecture.fermer();
  sortie_t.ecriture.fermer();
  erreurs_t.ecriture.fermer();
  if (d.erreur != 0) {
    c->arreter();
    throw lancement_impossible(p.chemin + ": " + std::strerror(d.erreur));
  }
  echange e{std::move(entree_t.ecriture), std::move(sortie_t.lecture), std::move(erreurs_t.lecture), entree, {}, {}};
  non_bloquant(e.entree);
  non_bloquant(e.sortie);
  non_bloquant(e.erreurs);
  const arret a = pomper(e, *c, limite, l.sortie_max);
  issue i = conclure(*c, a);
  c->arreter();
  if (i.f == fin::delai || i.f == fin::trop_long) vider(e, l.sortie_max);
  i.sortie = std::move(e.lu);
  i.erreurs = std::move(e.erreurs_lues);
  return i;
}
