// Reading and writing the console program's file descriptors: a
// non-blocking descriptor is waited for rather than its EAGAIN taken for an
// end or an error, and a call interrupted by a signal is made again.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "tampons.h"

// Effects: writes all of octets to fd, waiting whenever it is not ready.
// Returns: 0, or the errno of the write that failed.
int ecrire_tout(int fd, std::string_view octets);

// Effects: enlarges a pipe on fd to taille bytes, never shrinks it, so that
// it takes each write of a buffer that size at once, rather than in pieces
// with the reader woken in between. Anything but a pipe is left as it is.
void agrandir_tube(int fd, std::size_t taille) noexcept;

class destination_fd final : public destination {
 public:
  explicit destination_fd(int fd) : fd_(fd) {}
  int ecrire(std::string_view octets) override { return ecrire_tout(fd_, octets); }

 private:
  int fd_;
};

class source_fd final : public source {
 public:
  explicit source_fd(int fd) : fd_(fd) {}
  lu lire(std::span<char> tampon) override;

 private:
  int fd_;
};
