#include "interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

std::array<int, 2> tube{-1, -1};
volatile std::sig_atomic_t note = 0;

extern "C" void noter(int s) {
  const int erreur = errno;  // the code that the signal interrupted may read it next
  if (note == 0) note = s;
  const char octet = 0;
  // A full pipe is readable already: the byte lost changes nothing.
  const ssize_t ecrit = write(tube[1], &octet, 1);
  (void)ecrit;
  errno = erreur;
}

constexpr std::array<int, 3> signaux{SIGINT, SIGTERM, SIGHUP};

bool preparer(int fd, int drapeaux) {
  return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | drapeaux) == 0;
}

}  // namespace

bool intercepter_interruptions() {
  if (pipe(tube.data()) != 0) return false;
  // Non-blocking, so that a handler never waits on a pipe already full.
  if (!preparer(tube[0], 0) || !preparer(tube[1], O_NONBLOCK)) return false;
  struct sigaction action {};
  action.sa_handler = noter;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // A signal ignored from the start, as nohup ignores SIGHUP, stays ignored.
  return std::ranges::all_of(signaux, [&action](int s) {
    struct sigaction avant {};
    return sigaction(s, nullptr, &avant) == 0 && (avant.sa_handler == SIG_IGN || sigaction(s, &action, nullptr) == 0);
  });
}

int descripteur_d_interruption() noexcept { return tube[0]; }

int signal_note() noexcept { return note; }

void finir_par_le_signal_note() {
  const int s = signal_note() != 0 ? signal_note() : SIGTERM;
  std::signal(s, SIG_DFL);
  std::raise(s);
  std::_Exit(128 + s);
}
