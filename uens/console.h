// Stream buffers over file descriptors for the program's own console:
// output is held until the program must wait for input, the buffer is full,
// or the program ends, so a piped script costs few write calls while every
// prompt is visible before each wait. Both work on storage that the caller
// gives, so that they allocate nothing, and both wait for a non-blocking
// descriptor rather than taking its EAGAIN for an end or an error.
#pragma once

#include <ostream>
#include <span>
#include <streambuf>
#include <string_view>

// Effects: writes all of octets to fd, waiting whenever it is not ready.
// Returns: 0, or the errno of the write that failed.
int ecrire_tout(int fd, std::string_view octets);

class sortie_fd : public std::streambuf {
 public:
  // Effects: enlarges a pipe on fd to the size of tampon, never shrinks it.
  sortie_fd(int fd, std::span<char> tampon);

  // Returns: the errno of the write that failed, or 0.
  [[nodiscard]] int erreur() const noexcept { return erreur_; }

 protected:
  int_type overflow(int_type c) override;
  // Returns: -1 when a write fails; the pending bytes are then dropped. The
  // first failure is final: nothing is written after it, so that the output
  // is a prefix of what was meant, and its errno is kept.
  int sync() override;

 private:
  int fd_;
  std::span<char> tampon_;
  int erreur_ = 0;
};

class entree_fd : public std::streambuf {
 public:
  // avant_attente is flushed before every read that may wait.
  entree_fd(int fd, std::ostream& avant_attente, std::span<char> tampon);

  // Returns: the errno of the read that failed, or 0. A failed read ends
  // the input as its end would.
  [[nodiscard]] int erreur() const noexcept { return erreur_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::ostream& avant_attente_;
  std::span<char> tampon_;
  bool fin_ = false;  // the end of input is final, even on a terminal
  int erreur_ = 0;
};
