#include "descripteurs.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Effects: waits until fd is ready for evenement, without using the
// processor meanwhile. Returns: false, errno set, when poll itself fails.
bool attendre(int fd, short evenement) {
  pollfd p{fd, evenement, 0};
  for (;;) {
    if (::poll(&p, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

// Returns: whether a read or write that failed with errno should be made
// again: after a signal, or once a non-blocking fd is ready.
bool reessayer(int fd, short evenement) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  return attendre(fd, evenement);
}

}  // namespace

int ecrire_tout(int fd, std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n > 0) {
      octets.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0 || !reessayer(fd, POLLOUT)) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

void agrandir_tube(int fd, std::size_t taille) noexcept {
#if defined(F_GETPIPE_SZ) && defined(F_SETPIPE_SZ)
  // A larger pipe is the caller's choice and stays; where the change is
  // refused, the pipe keeps its size.
  const int voulue = static_cast<int>(taille);
  const int actuelle = ::fcntl(fd, F_GETPIPE_SZ);
  if (actuelle >= 0 && actuelle < voulue) (void)::fcntl(fd, F_SETPIPE_SZ, voulue);
#else
  (void)fd;
  (void)taille;
#endif
}

source::lu source_fd::lire(std::span<char> tampon) {
  for (;;) {
    const ssize_t n = ::read(fd_, tampon.data(), tampon.size());
    if (n > 0) return {.octets = static_cast<std::size_t>(n)};
    if (n == 0) return {};
    if (!reessayer(fd_, POLLIN)) return {.erreur = errno};
  }
}
