#include "console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

sortie_fd::sortie_fd(int fd, std::size_t taille) : fd_(fd), tampon_(taille) {
  setp(tampon_.data(), tampon_.data() + tampon_.size());
#ifdef F_SETPIPE_SZ
  // A pipe as large as one buffer takes each write at once, rather than in
  // pieces with the reader woken in between; where it is refused, the pipe
  // keeps its size.
  (void)::fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(taille));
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
  const char* p = pbase();
  const char* const fin = pptr();
  setp(tampon_.data(), tampon_.data() + tampon_.size());
  while (p < fin) {
    const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(fin - p));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    p += n;
  }
  return 0;
}

entree_fd::entree_fd(int fd, std::ostream& avant_attente, std::size_t taille)
    : fd_(fd), avant_attente_(avant_attente), tampon_(taille) {
  setg(tampon_.data(), tampon_.data(), tampon_.data());
}

entree_fd::int_type entree_fd::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fin_) return traits_type::eof();
  avant_attente_.flush();
  ssize_t n = 0;
  do {
    n = ::read(fd_, tampon_.data(), tampon_.size());
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    fin_ = true;
    return traits_type::eof();
  }
  setg(tampon_.data(), tampon_.data(), tampon_.data() + n);
  return traits_type::to_int_type(*gptr());
}
