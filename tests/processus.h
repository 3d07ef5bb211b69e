// Runs the built program as a child process behind pipes, with deadlines, so
// that end-to-end tests feed it their own input and never hang.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

class processus {
 public:
  using horloge = std::chrono::steady_clock;

  // sortie_vers: a file that replaces the pipe on standard output.
  explicit processus(const char* programme, const char* sortie_vers = nullptr) {
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (pipe(in.data()) != 0 || pipe(out.data()) != 0 || pipe(err.data()) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      if (sortie_vers != nullptr) {
        const int f = open(sortie_vers, O_WRONLY);
        if (f < 0) _exit(126);
        dup2(f, STDOUT_FILENO);
      } else {
        dup2(out[1], STDOUT_FILENO);
      }
      dup2(err[1], STDERR_FILENO);
      for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      execl(programme, programme, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    entree_ = in[1];
    sortie_ = out[0];
    erreurs_ = err[0];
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
    for (const int fd : {entree_, sortie_, erreurs_}) {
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

  // Effects: writes the queued input, closes it, reads all output and waits
  // for the program. Returns: its exit status, or -1 if it did not end by
  // the deadline (it is then killed) or died of a signal.
  int terminer(std::chrono::milliseconds delai) {
    fermer_entree();
    const auto limite = horloge::now() + delai;
    while (pomper(limite)) {
    }
    if (sortie_ >= 0 || erreurs_ >= 0) return -1;
    int statut = 0;
    for (;;) {
      if (waitpid(pid_, &statut, WNOHANG) == pid_) break;
      if (horloge::now() > limite) return -1;
      usleep(1000);
    }
    pid_ = -1;
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  }

  [[nodiscard]] const std::string& sortie() const { return sortie_lue_; }
  [[nodiscard]] const std::string& erreurs() const { return erreurs_lues_; }

 private:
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

  static void lire(const pollfd& p, int& fd, std::string& vers) {
    if (p.fd < 0 || p.revents == 0) return;
    std::array<char, 65536> bloc{};
    const ssize_t n = read(fd, bloc.data(), bloc.size());
    if (n > 0) {
      vers.append(bloc.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fd);
      fd = -1;
    }
  }

  pid_t pid_ = -1;
  int entree_ = -1;
  int sortie_ = -1;
  int erreurs_ = -1;
  std::string a_ecrire_;
  bool fermer_ = false;
  std::string sortie_lue_;
  std::string erreurs_lues_;
};
