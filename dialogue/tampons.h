// The program's buffered input and output, over whatever a front end reads
// from and writes to: output is held until the program must wait for input,
// the buffer is full, or the program ends, so that a piped script costs few
// writes while every prompt is visible before each wait. The first failure
// is final, on either side. Both buffers work on storage that the front end
// gives, so that they allocate nothing.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <streambuf>
#include <string_view>

// Where the output goes.
class destination {
 public:
  // Effects: writes all of octets, waiting as long as it takes.
  // Returns: 0, or the errno of the write that failed.
  virtual int ecrire(std::string_view octets) = 0;

 protected:
  destination() = default;
  ~destination() = default;
  destination(const destination&) = default;
  destination& operator=(const destination&) = default;
};

// Where the input comes from.
class source {
 public:
  // What one read gave: some bytes, or none when the input has ended or
  // could not be read.
  struct lu {
    std::size_t octets = 0;
    int erreur = 0;             // the errno of a read that failed
    bool sans_memoire = false;  // no memory was left to wait for input in
  };
  // Effects: reads at most tampon.size() bytes into tampon, waiting for the
  // first one.
  virtual lu lire(std::span<char> tampon) = 0;

 protected:
  source() = default;
  ~source() = default;
  source(const source&) = default;
  source& operator=(const source&) = default;
};

class sortie_tamponnee : public std::streambuf {
 public:
  sortie_tamponnee(destination& d, std::span<char> tampon);

  // Returns: the errno of the write that failed, or 0.
  [[nodiscard]] int erreur() const noexcept { return erreur_; }

 protected:
  int_type overflow(int_type c) override;
  // Returns: -1 when a write fails; the pending bytes are then dropped. The
  // first failure is final: nothing is written after it, so that the output
  // is a prefix of what was meant, and its errno is kept.
  int sync() override;

 private:
  destination& destination_;
  std::span<char> tampon_;
  int erreur_ = 0;
};

class entree_tamponnee : public std::streambuf {
 public:
  // avant_attente is flushed before every read that may wait.
  entree_tamponnee(source& s, std::ostream& avant_attente, std::span<char> tampon);

  // Returns: the errno of the read that failed, or 0; a failed read ends
  // the input as its end would.
  [[nodiscard]] int erreur() const noexcept { return erreur_; }
  // Returns: whether the input ended for want of memory to wait in.
  [[nodiscard]] bool sans_memoire() const noexcept { return sans_memoire_; }

 protected:
  int_type underflow() override;

 private:
  source& source_;
  std::ostream& avant_attente_;
  std::span<char> tampon_;
  bool fin_ = false;  // the end of input is final, even on a terminal
  int erreur_ = 0;
  bool sans_memoire_ = false;
};
