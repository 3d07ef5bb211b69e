// Runs the built program as a child process behind pipes, with deadlines, so
// that end-to-end tests feed it their own input and never hang.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What the program does on SIGPIPE: what it inherits (this process
// ignores the signal from its first child on), or as set.
enum class sigpipe { herite, par_defaut, ignore };

// How the program's descriptors and limits differ from plain pipes.
struct options {
  const char* sortie_vers = nullptr;  // a file that replaces the pipe on standard output
  const char* entree_de = nullptr;    // a file that replaces the pipe on standard input
  int entree_fd = -1;                 // a descriptor that replaces it
  bool entree_fermee = false;         // the program starts with no standard input
  bool entree_non_bloquante = false;  // O_NONBLOCK on the program's end of its input pipe
  bool sortie_non_bloquante = false;  // and of its output pipe
  int tube_sortie = 0;                // the output pipe's size, when nonzero
  rlim_t espace_adresses = RLIM_INFINITY;
  std::size_t lecture_max = 65536;            // read at most this much output at a time
  std::chrono::milliseconds pause_lecture{};  // and wait this long after each read
  std::size_t sortie_fermee_apres = 0;        // when nonzero, the output pipe is closed once this much is read
  sigpipe sur_sigpipe = sigpipe::herite;
  // The program's whole environment, when set.
  const char* const* environnement = nullptr;
  std::vector<std::string> arguments{};  // its command line after its name
};

// The exit status of a program that could not be started.
constexpr int non_lance = 127;

class processus {
 public:
  using horloge = std::chrono::steady_clock;

  explicit processus(const char* programme, const options& o = {})
      : lecture_max_(o.lecture_max), pause_(o.pause_lecture), fermer_sortie_apres_(o.sortie_fermee_apres) {
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (pipe(in.data()) != 0 || pipe(out.data()) != 0 || pipe(err.data()) != 0) throw std::runtime_error("pipe");
    if (o.entree_non_bloquante) fcntl(in[0], F_SETFL, O_NONBLOCK);
    if (o.sortie_non_bloquante) fcntl(out[1], F_SETFL, O_NONBLOCK);
    if (o.tube_sortie != 0 && fcntl(out[1], F_SETPIPE_SZ, o.tube_sortie) < 0) throw std::runtime_error("F_SETPIPE_SZ");
    // Made before the fork, so that the child allocates nothing.
    std::vector<char*> ligne{const_cast<char*>(programme)};
    for (const std::string& a : o.arguments) ligne.push_back(const_cast<char*>(a.c_str()));
    ligne.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) demarrer(ligne.data(), o, in, out, err);
    close(in[0]);
    close(err[1]);
    entree_ = in[1];
    erreurs_ = err[0];
    sortie_ = out[0];
    close(out[1]);
    if (o.tube_sortie != 0) tube_sortie_ = dup(out[0]);  // the pipe, measured after the run
    fcntl(entree_, F_SETFL, O_NONBLOCK);
    std::signal(SIGPIPE, SIG_IGN);
  }

  processus(const processus&) = delete;
  processus& operator=(const processus&) = delete;

  ~processus() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {entree_, sortie_, erreurs_, tube_sortie_}) {
      if (fd >= 0) close(fd);
    }
  }

  // Effects: queues bytes for the program's standard input.
  void ecrire(std::string_view octets) { a_ecrire_.append(octets); }

  // Effects: closes the program's input once the queued bytes are written.
  void fermer_entree() { fermer_ = true; }

  // Returns: whether the output, from position depuis on, came to hold motif
  // before the deadline, while the queued input is written.
  bool attendre(std::string_view motif, std::chrono::milliseconds delai, std::size_t depuis = 0) {
    const auto limite = horloge::now() + delai;
    while (sortie_lue_.find(motif, depuis) == std::string::npos) {
      if (!pomper(limite)) return sortie_lue_.find(motif, depuis) != std::string::npos;
    }
    return true;
  }

  // Effects: writes the queued input and reads the output for a while.
  void laisser(std::chrono::milliseconds delai) {
    const auto limite = horloge::now() + delai;
    while (pomper(limite)) {
    }
  }

  // Effects: writes the queued input, closes it, reads all output and waits
  // for the program. Returns: its exit status, or -1 if it did not end by
  // the deadline (it is then killed) or died of a signal.
  int terminer(std::chrono::milliseconds delai) {
    fermer_entree();
    const auto limite = horloge::now() + delai;
    while (pomper(limite)) {
    }
    if (sortie_ >= 0 || erreurs_ >= 0) return -1;
    while (!fini()) {
      if (horloge::now() > limite) return -1;
      usleep(1000);
    }
    return WIFEXITED(statut_) ? WEXITSTATUS(statut_) : -1;
  }

  [[nodiscard]] const std::string& sortie() const { return sortie_lue_; }
  // Returns: the signal that ended the program, or 0 when it exited.
  [[nodiscard]] int signal_recu() const { return WIFSIGNALED(statut_) ? WTERMSIG(statut_) : 0; }
  [[nodiscard]] const std::string& erreurs() const { return erreurs_lues_; }
  // Returns: the processor time that the program used, once it has ended.
  [[nodiscard]] std::chrono::microseconds temps_processeur() const {
    auto us = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
    return us(usage_.ru_utime) + us(usage_.ru_stime);
  }
  // Returns: the size of the output pipe, when options::tube_sortie was set.
  [[nodiscard]] int taille_tube_sortie() const { return fcntl(tube_sortie_, F_GETPIPE_SZ); }

 private:
  [[noreturn]] static void demarrer(char* const* ligne, const options& o, const std::array<int, 2>& in,
                                    const std::array<int, 2>& out, const std::array<int, 2>& err) {
    if (o.entree_de != nullptr) {
      const int f = open(o.entree_de, O_RDONLY);
      if (f < 0) _exit(126);
      dup2(f, STDIN_FILENO);
    } else if (o.entree_fd >= 0) {
      dup2(o.entree_fd, STDIN_FILENO);
    } else {
      dup2(in[0], STDIN_FILENO);
    }
    if (o.sortie_vers != nullptr) {
      const int f = open(o.sortie_vers, O_WRONLY);
      if (f < 0) _exit(126);
      dup2(f, STDOUT_FILENO);
    } else {
      dup2(out[1], STDOUT_FILENO);
    }
    dup2(err[1], STDERR_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);  // nothing of ours stays open in the program
    if (o.entree_fermee) close(STDIN_FILENO);
    // Kept through execve.
    if (o.sur_sigpipe != sigpipe::herite) std::signal(SIGPIPE, o.sur_sigpipe == sigpipe::ignore ? SIG_IGN : SIG_DFL);
    const rlimit limite{o.espace_adresses, o.espace_adresses};
    if (o.espace_adresses != RLIM_INFINITY && setrlimit(RLIMIT_AS, &limite) != 0) _exit(126);
    if (o.environnement != nullptr) {
      execve(ligne[0], ligne, const_cast<char* const*>(o.environnement));
    } else {
      execv(ligne[0], ligne);
    }
    _exit(non_lance);
  }

  // Returns: whether the program has ended; its status and usage are then kept.
  bool fini() {
    if (pid_ < 0) return true;
    if (wait4(pid_, &statut_, WNOHANG, &usage_) != pid_) return false;
    pid_ = -1;
    return true;
  }

  // Returns: false once the program closed its outputs or the deadline passed.
  bool pomper(horloge::time_point limite) {
    if (a_ecrire_.empty() && fermer_ && entree_ >= 0) {
      close(entree_);
      entree_ = -1;
    }
    if (sortie_ < 0 && erreurs_ < 0) return false;
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - horloge::now());
    if (reste.count() <= 0) return false;
    std::array<pollfd, 3> fds{
        {{sortie_, POLLIN, 0}, {erreurs_, POLLIN, 0}, {a_ecrire_.empty() ? -1 : entree_, POLLOUT, 0}}};
    if (poll(fds.data(), fds.size(), static_cast<int>(reste.count())) < 0 && errno != EINTR) return false;
    lire(fds[0], sortie_, sortie_lue_);
    lire(fds[1], erreurs_, erreurs_lues_);
    if (fds[2].revents != 0) {
      const ssize_t n = write(entree_, a_ecrire_.data(), a_ecrire_.size());
      if (n > 0) {
        a_ecrire_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno != EAGAIN) {
        a_ecrire_.clear();  // the program no longer reads
      }
    }
    return true;
  }

  void lire(const pollfd& p, int& fd, std::string& vers) const {
    if (p.fd < 0 || p.revents == 0) return;
    std::array<char, 65536> bloc{};
    const ssize_t n = read(fd, bloc.data(), std::min(bloc.size(), lecture_max_));
    if (n > 0 && pause_.count() > 0) usleep(static_cast<useconds_t>(pause_.count() * 1000));
    if (n > 0) {
      vers.append(bloc.data(), static_cast<std::size_t>(n));
      if (&fd == &sortie_ && fermer_sortie_apres_ != 0 && vers.size() >= fermer_sortie_apres_) {
        close(fd);
        fd = -1;
      }
    } else if (n == 0 || errno != EINTR) {
      close(fd);
      fd = -1;
    }
  }

  std::size_t lecture_max_;
  std::chrono::milliseconds pause_;
  std::size_t fermer_sortie_apres_;
  pid_t pid_ = -1;
  int statut_ = 0;
  rusage usage_{};
  int tube_sortie_ = -1;
  int entree_ = -1;
  int sortie_ = -1;
  int erreurs_ = -1;
  std::string a_ecrire_;
  bool fermer_ = false;
  std::string sortie_lue_;
  std::string erreurs_lues_;
};
