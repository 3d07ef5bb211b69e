// Stream buffers over file descriptors for the program's own console:
// output is held until the program must wait for input, the buffer is full,
// or the program ends, so a piped script costs few write calls while every
// prompt is visible before each wait.
#pragma once

#include <ostream>
#include <streambuf>
#include <vector>

class sortie_fd : public std::streambuf {
 public:
  explicit sortie_fd(int fd, std::size_t taille = std::size_t{1} << 18);

 protected:
  int_type overflow(int_type c) override;
  // Returns: -1 when a write fails; the pending bytes are then dropped.
  int sync() override;

 private:
  int fd_;
  std::vector<char> tampon_;
};

class entree_fd : public std::streambuf {
 public:
  // avant_attente is flushed before every read that may wait.
  entree_fd(int fd, std::ostream& avant_attente, std::size_t taille = std::size_t{1} << 16);

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::ostream& avant_attente_;
  std::vector<char> tampon_;
  bool fin_ = false;  // the end of input is final, even on a terminal
};
