// The floor of a class's check: starts each program on each session's input,
// the checker's own sessions, and reads its output, on jobs threads at once,
// and does nothing else: no reference, no comparison, no limits:
//   uens_plancher_classe SESSIONS SEED JOBS PROGRAM...
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sessions.h"

namespace {

bool lire(const char* texte, std::uint64_t& n) {
  const std::string_view t(texte);
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  return ec == std::errc() && p == t.data() + t.size();
}

// Returns: whether the program ran on entree and its output was read to its end.
bool lancer(const char* programme, std::string_view entree) {
  std::array<int, 2> in{};
  std::array<int, 2> out{};
  if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t f;
  posix_spawn_file_actions_init(&f);
  posix_spawn_file_actions_adddup2(&f, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&f, out[1], STDOUT_FILENO);
  std::array<char*, 2> argv{const_cast<char*>(programme), nullptr};
  pid_t pid = -1;
  const int e = posix_spawn(&pid, programme, &f, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&f);
  close(in[0]);
  close(out[1]);
  if (e != 0) {
    close(in[1]);
    close(out[0]);
    return false;
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  int ecriture = in[1];
  std::array<char, 65536> bloc{};
  for (;;) {
    if (entree.empty() && ecriture >= 0) {
      close(ecriture);
      ecriture = -1;
    }
    std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {ecriture, POLLOUT, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) {
      const ssize_t n = write(ecriture, entree.data(), entree.size());
      if (n > 0) entree.remove_prefix(static_cast<std::size_t>(n));
      if (n < 0 && errno != EAGAIN) entree = {};
    }
    if (fds[0].revents != 0 && read(out[0], bloc.data(), bloc.size()) <= 0) break;
  }
  if (ecriture >= 0) close(ecriture);
  close(out[0]);
  int statut = 0;
  return waitpid(pid, &statut, 0) == pid;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t sessions = 0;
  std::uint64_t graine = 0;
  std::uint64_t jobs = 0;
  if (argc < 5 || !lire(argv[1], sessions) || !lire(argv[2], graine) || !lire(argv[3], jobs) || jobs == 0) {
    std::fputs("usage: uens_plancher_classe SESSIONS SEED JOBS PROGRAM...\n", stderr);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<const char*> programmes(argv + 4, argv + argc);
  const std::uint64_t total = sessions * programmes.size();
  std::atomic<std::uint64_t> suivant{0};
  std::atomic<bool> echec{false};
  {
    std::vector<std::jthread> fils;
    for (std::uint64_t k = 0; k < jobs; ++k) {
      fils.emplace_back([&] {
        for (std::uint64_t i; (i = suivant.fetch_add(1)) < total;) {
          // Program after program, as the checker goes through a class.
          const std::string entree = session(graine, i % sessions + 1);
          if (!lancer(programmes[i / sessions], entree)) echec = true;
        }
      });
    }
  }
  return echec ? 1 : 0;
}
