// Reading and writing the console program's file descriptors: a
// non-blocking descriptor is waited for rather than its EAGAIN taken for an
// end or an error, and a call interrupted by a signal is made again.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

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

// Writes to fd as destination_fd does, but, once it has been handed
// avant_le_fil blocks, from a thread of its own, so that the copy of each
// block into a pipe runs while the dialogue makes the next ones. A short run
// never starts the thread, nor does a device; where it cannot be started,
// the writes stay on the caller's.
class ecrivain_fd final : public destination {
 public:
  ecrivain_fd(int fd, unsigned avant_le_fil) : fd_(fd), avant_le_fil_(avant_le_fil) {}
  ecrivain_fd(const ecrivain_fd&) = delete;
  ecrivain_fd& operator=(const ecrivain_fd&) = delete;
  // Effects: lets the thread finish the block it writes, then ends it.
  ~ecrivain_fd();

  // Effects: waits for the blocks in flight, then writes octets here.
  int ecrire(std::string_view octets) override;
  int confier(std::string_view octets, std::size_t en_vol) override;
  int attendre() override;

  // The most blocks in flight at once.
  static constexpr std::size_t file_max = 8;

 private:
  // Effects: writes each block handed over, until the end is asked.
  void ecrire_au_fil();
  // Returns: whether the thread runs, having started it when it is time.
  bool fil_en_marche();

  int fd_;
  unsigned avant_le_fil_;
  bool sans_fil_ = false;  // the writes stay on the caller's thread
  std::mutex verrou_;
  std::condition_variable signal_;
  // Under verrou_: the blocks in flight, the first at debut_, the one
  // being written; the first failure's errno, final; whether the thread
  // must end.
  std::array<std::string_view, file_max> file_;
  std::size_t debut_ = 0;
  std::size_t en_vol_ = 0;
  int erreur_ = 0;
  bool fin_ = false;
  std::thread fil_;  // last: it starts once everything it reads is made
};

class source_fd final : public source {
 public:
  explicit source_fd(int fd) : fd_(fd) {}
  lu lire(std::span<char> tampon) override;

 private:
  int fd_;
};
