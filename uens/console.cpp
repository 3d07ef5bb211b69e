#include "console.h"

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

sortie_fd::sortie_fd(int fd, std::span<char> tampon) : fd_(fd), tampon_(tampon) {
  setp(tampon_.data(), tampon_.data() + tampon_.size());
#if defined(F_GETPIPE_SZ) && defined(F_SETPIPE_SZ)
  // A pipe as large as one buffer takes each write at once, rather than in
  // pieces with the reader woken in between. A larger pipe is the caller's
  // choice and stays; where the change is refused, the pipe keeps its size.
  const int taille = static_cast<int>(tampon_.size());
  const int actuelle = ::fcntl(fd_, F_GETPIPE_SZ);
  if (actuelle >= 0 && actuelle < taille) (void)::fcntl(fd_, F_SETPIPE_SZ, taille);
#endif
}

sortie_fd::int_type sortie_fd::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int sortie_fd::sync() {
  if (erreur_ != 0) return -1;
  const std::string_view en_attente(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  erreur_ = ecrire_tout(fd_, en_attente);
  if (erreur_ != 0) {
    // No put area: every later write reaches overflow, which refuses it.
    setp(nullptr, nullptr);
    return -1;
  }
  setp(tampon_.data(), tampon_.data() + tampon_.size());
  return 0;
}

entree_fd::entree_fd(int fd, std::ostream& avant_attente, std::span<char> tampon)
    : fd_(fd), avant_attente_(avant_attente), tampon_(tampon) {
  setg(tampon_.data(), tampon_.data(), tampon_.data());
}

entree_fd::int_type entree_fd::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fin_) return traits_type::eof();
  avant_attente_.flush();
  for (;;) {
    const ssize_t n = ::read(fd_, tampon_.data(), tampon_.size());
    if (n > 0) {
      setg(tampon_.data(), tampon_.data(), tampon_.data() + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n < 0 && reessayer(fd_, POLLIN)) continue;
    if (n < 0) erreur_ = errno;
    fin_ = true;
    return traits_type::eof();
  }
}
