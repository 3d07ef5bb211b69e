// The node recycler: where every node of the library comes from and goes.
//
// Where nodes live: in lots, runs of nodes that each come from the heap in
// one allocation, cut into segments of 4 KiB whose first word names their
// lot, so that a node's lot is found from its address alone. A thread takes
// its nodes from lots of its own, each new one as large as all those it
// holds already, up to 512 segments (87,037 nodes), so that building a ring
// of 65,536 nodes costs ten trips to the heap and not one per node. A
// released node goes back to its lot. A lot that empties goes back to the
// heap, but for one: of the empty lots the thread holds, the largest, while
// its other lots are at least as large. A ring built and dropped over and
// over at a lot's edge, or an operation's result on large sets, then takes
// no lot from the heap each time, and a thread that drops its large sets
// keeps no more than a lot of 4 KiB of them.
//
// Who touches a lot: its thread alone, without any lock, on the common
// paths. A node that another thread releases is put on its lot's list of
// such nodes, which only an atomic exchange reads, and which its thread
// takes back when it would need a new lot. When the thread ends, or at exit
// for the thread that ends the program, its empty lots go back to the heap
// and the others are left to their nodes: the release of the last one gives
// the lot back, under a lock. Past that point, the thread's allocations are
// each a lot of one node, given back with it.
//
// A long scattered ring comes back in the order of its nodes' addresses, so
// that the rings built from it next are walked in the order the processor
// prefetches.
//
// To AddressSanitizer and to valgrind's memcheck, a node on a lot's lists,
// or not yet given, is memory that no one may touch, as a deleted node
// would be (verificateurs.h).
//
// Built without ENS_DCH_RECYCLAGE, it keeps nothing: every node is a plain
// new and delete, so that a sanitizer sees each release.
#pragma once

#include "ens_dch.h"
#include "ens_dch_trace.h"
#include "fil.h"

#ifdef ENS_DCH_RECYCLAGE
#include <atomic>
#include <cstddef>
#include <cstdint>
#endif

namespace recycleur {

#ifdef ENS_DCH_RECYCLAGE
constexpr std::size_t taille_segment = 4096;

// A run of nodes from one allocation; it stands at the start of its first
// segment, after the word that names it.
struct lot {
  std::atomic<fil::etat*> proprietaire;  // the thread whose lot it is; null once that thread has ended
  maillon* libres;                       // its released nodes, linked through suiv
  std::uint32_t vivants;                 // its nodes in use, less those on distants
  std::uint32_t segments;
  std::uint32_t entames;  // the segments whose nodes have been linked into libres
  bool plein;             // whether it is on its thread's list of full lots
  lot* suivant;           // on its thread's list of full lots or of the others
  lot* precedent;
  std::atomic<maillon*> distants;  // released by other threads; once orphaned, a mark
  void* brut;                      // what the heap gave
  std::size_t octets;              // used from the start of the first segment
};

// Returns: the lot of a node that a lot gave.
inline lot* lot_de(const maillon* n) noexcept {
  const auto* const octets = reinterpret_cast<const unsigned char*>(n);
  const auto decalage = reinterpret_cast<std::uintptr_t>(n) % taille_segment;
  return *reinterpret_cast<lot* const*>(octets - decalage);
}

// The paths that change a lot's lists, make a lot or tell the checkers, out
// of line so that the common ones below stay a few instructions in their
// callers.
maillon* allouer_ailleurs();
void liberer_ailleurs(maillon* n) noexcept;

// Returns: a node whose fields are unset. Throws: std::bad_alloc.
inline maillon* allouer(ENS_DCH_APPELANT_SEUL) {
  ENS_DCH_CADRE_APPELE(allouer);
  fil::etat& e = fil::du_fil;
  lot* const l = e.courant;
  maillon* n = nullptr;
  if (l != nullptr && l->libres != nullptr && !e.surveillee) {
    n = l->libres;
    l->libres = n->suiv;
    ++l->vivants;
  } else {
    n = allouer_ailleurs();
  }
  ens_dch::trace::tracer(n, ens_dch::trace::champ::cree, 0, 0);
  return n;
}

// Requires: n came from allouer and is in no ring that is still walked.
// Effects: n is released.
inline void liberer(maillon* n ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(liberer);
  ens_dch::trace::tracer(n, ens_dch::trace::champ::libere, 0, 0);
  fil::etat& e = fil::du_fil;
  lot* const l = lot_de(n);
  // Neither emptied nor leaving the list of full lots by this release.
  if (l->proprietaire.load(std::memory_order_relaxed) == &e && l->vivants > 1 && l->libres != nullptr &&
      !e.surveillee) {
    n->suiv = l->libres;
    l->libres = n;
    --l->vivants;
    return;
  }
  liberer_ailleurs(n);
}

#else
// Returns: a node whose fields are unset. Throws: std::bad_alloc.
maillon* allouer(ENS_DCH_APPELANT_SEUL);

// Requires: n came from allouer and is in no ring that is still walked.
// Effects: n is released.
void liberer(maillon* n ENS_DCH_APPELANT) noexcept;
#endif

// Effects: gives back the empty lots of e, a thread that ends, and leaves its
// other lots to their nodes; the thread's nodes come from the heap from then
// on.
void rendre_lots(fil::etat& e) noexcept;

// Effects: releases every node of the ring s (none when s is null).
void liberer_anneau(ens s ENS_DCH_APPELANT) noexcept;

}  // namespace recycleur
