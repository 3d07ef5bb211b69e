#include "descripteurs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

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

ecrivain_fd::~ecrivain_fd() {
  if (!fil_.joinable()) return;
  {
    const std::lock_guard l(verrou_);
    fin_ = true;
  }
  signal_.notify_all();
  fil_.join();
}

int ecrivain_fd::ecrire(std::string_view octets) {
  std::unique_lock l(verrou_);
  signal_.wait(l, [this] { return en_vol_ == 0; });
  if (erreur_ == 0) erreur_ = ecrire_tout(fd_, octets);
  return erreur_;
}

bool ecrivain_fd::fil_en_marche() {
  if (fil_.joinable()) return true;
  if (avant_le_fil_ > 0) {
    --avant_le_fil_;
    return false;
  }
  if (sans_fil_) return false;
  // A write to a device (a terminal, /dev/null) copies nothing that a thread
  // would take off this one.
  struct stat etat {};
  sans_fil_ = ::fstat(fd_, &etat) != 0 || S_ISCHR(etat.st_mode);
  if (sans_fil_) return false;
  try {
    fil_ = std::thread(&ecrivain_fd::ecrire_au_fil, this);
  } catch (const std::system_error&) {
    sans_fil_ = true;  // no thread to be had: the writes stay on this one, as before
    return false;
  }
  return true;
}

int ecrivain_fd::confier(std::string_view octets, std::size_t en_vol) {
  if (!fil_en_marche()) return ecrire(octets);
  const std::size_t au_plus = std::clamp<std::size_t>(en_vol, 1, file_max);
  std::unique_lock l(verrou_);
  signal_.wait(l, [this, au_plus] { return en_vol_ < au_plus; });
  if (erreur_ != 0) return erreur_;
  file_[(debut_ + en_vol_) % file_max] = octets;
  ++en_vol_;
  l.unlock();
  signal_.notify_all();
  return 0;
}

int ecrivain_fd::attendre() {
  std::unique_lock l(verrou_);
  signal_.wait(l, [this] { return en_vol_ == 0; });
  return erreur_;
}

void ecrivain_fd::ecrire_au_fil() {
  std::unique_lock l(verrou_);
  for (;;) {
    signal_.wait(l, [this] { return en_vol_ > 0 || fin_; });
    if (en_vol_ == 0) return;
    const std::string_view bloc = file_[debut_];
    l.unlock();
    const int erreur = ecrire_tout(fd_, bloc);
    l.lock();
    debut_ = (debut_ + 1) % file_max;
    --en_vol_;
    if (erreur != 0) {
      erreur_ = erreur;
      en_vol_ = 0;  // the blocks after a failure are not written
    }
    signal_.notify_all();
  }
}

source::lu source_fd::lire(std::span<char> tampon) {
  for (;;) {
    const ssize_t n = ::read(fd_, tampon.data(), tampon.size());
    if (n > 0) return {.octets = static_cast<std::size_t>(n)};
    if (n == 0) return {};
    if (!reessayer(fd_, POLLIN)) return {.erreur = errno};
  }
}
