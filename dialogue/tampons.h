// The program's buffered input and output, over whatever a front end reads
// from and writes to: output is held until the program must wait for input,
// the buffer is full, or the program ends, so that a piped script costs few
// writes while every prompt is visible before each wait. The first failure
// is final, on either side. Both buffers work on storage that the front end
// gives, so that they allocate nothing. Given further buffers, the output
// fills one while the destination writes the others.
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
  // Effects: starts writing octets, which stay untouched until they are
  // written, once fewer than en_vol blocks are still being written; a
  // destination without a writer of its own writes them there and then.
  // Returns: 0, or the errno of a write that failed, an earlier one or this
  // one; after a failure nothing more is written.
  virtual int confier(std::string_view octets, std::size_t en_vol) {
    (void)en_vol;
    return ecrire(octets);
  }
  // Effects: waits until every block that confier started is written.
  // Returns: 0, or the errno of the write that failed.
  virtual int attendre() { return 0; }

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
  // Requires: suivants holds a whole number of buffers of tampon's size.
  sortie_tamponnee(destination& d, std::span<char> tampon, std::span<char> suivants = {});
  sortie_tamponnee(const sortie_tamponnee&) = delete;
  sortie_tamponnee& operator=(const sortie_tamponnee&) = delete;
  // Effects: waits for the writes in progress, which read the buffers.
  ~sortie_tamponnee() override;

  // Returns: the errno of the write that failed, or 0.
  [[nodiscard]] int erreur() const noexcept { return erreur_; }

 protected:
  int_type overflow(int_type c) override;
  // Returns: -1 when a write fails; the pending bytes are then dropped. The
  // first failure is final: nothing is written after it, so that the output
  // is a prefix of what was meant, and its errno is kept.
  int sync() override;

 private:
  // Effects: hands the full buffer to the destination and goes on in the
  // next, the one handed longest ago. Returns: -1 on failure, as sync.
  int relayer();
  [[nodiscard]] std::span<char> tampon() const noexcept;
  // Effects: keeps erreur and, when a write failed, refuses every later one.
  int retenir(int erreur);

  destination& destination_;
  std::span<char> premier_;
  std::span<char> suivants_;  // empty: the one buffer is written before it is filled again
  std::size_t tampons_;       // how many in all
  std::size_t courant_ = 0;   // the one filled: premier_, or the one at courant_ - 1 in suivants_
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
