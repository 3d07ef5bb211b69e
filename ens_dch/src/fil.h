// What each thread holds for the library.
//
// In the thread's own storage, a few words: the recycler's lists of lots of
// nodes and a pointer to the thread's heap block. Those words are in the
// static block that the C library sets up with each thread (the initial-exec
// model), so that even a library loaded with dlopen never makes the C library
// allocate them at a first access, where a failure aborts. The heap block
// (the algebra's two maps and the recycler's window, 24 KiB) is made at the
// thread's first need of it; without it, an operation that may throw makes
// maps of its own, and one that may not goes without. The block and the
// empty lots are given back when the thread ends, or at exit for the thread
// that ends the program; after that, the thread holds nothing, and what it
// still asks for is made and given back at each call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "carte.h"
#include "ens_dch.h"

namespace recycleur {
struct lot;
}

namespace fil {

struct bloc {
  std::array<carte, 2> cartes;                       // the algebra's, clear between operations
  std::array<std::uint64_t, 65536 / 64> presents{};  // the recycler's window, clear between releases
};

struct etat {
  recycleur::lot* courant;   // the lots with nodes to give, this one first
  recycleur::lot* pleins;    // the lots whose every node is in use
  recycleur::lot* vacant;    // the one empty lot kept, while it is still empty
  bloc* tas;                 // null until made
  std::uint32_t segments;    // in the thread's lots
  bool essaye;               // whether opening the thread's lots was tried: it is, once
  bool ouvert;               // whether nodes come from the thread's lots
  bool surveillee;           // whether released nodes are shown to memory checkers as released
  bool inscrit;              // whether the thread's end gives all of it back
  bool inscription_essayee;  // it is tried once
};

// In the static block of thread storage, even in a library loaded with
// dlopen; constinit, so that no call checks for an initialisation.
#if defined(__ELF__)
[[gnu::tls_model("initial-exec")]]
#endif
extern constinit thread_local etat du_fil;

// Effects: on the thread's first call, arranges that its end gives its state
// back. Returns: whether it does; false as well once it has.
bool inscrire() noexcept;

// Returns: this thread's heap block, made at the first call; null when it
// cannot be made (it is tried again at the next call) or would never be
// given back.
bloc* faire_tas() noexcept;

// The same, inline once the block is made: every operation of the algebra
// asks for it.
inline bloc* tas() noexcept {
  bloc* const t = du_fil.tas;
  return t != nullptr ? t : faire_tas();
}

}  // namespace fil
