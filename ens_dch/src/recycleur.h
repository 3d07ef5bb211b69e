// The node recycler: where every node of the library comes from and goes.
//
// What it keeps: up to 4096 released nodes per thread, for that thread's
// next allocations; every command of a session builds and drops rings of up
// to fifty nodes, and a trip through the heap costs as much as all the rest
// of its work. For whom: the thread that released them, whoever allocated
// them. When it gives back: when its thread ends, or at exit for the thread
// that ends the program; after that, that thread's released nodes go
// straight to the heap. A long scattered ring comes back in the order of its
// nodes' addresses, so that the rings built from it next are walked in the
// order the processor prefetches.
//
// Built without ENS_DCH_RECYCLAGE, it keeps nothing: every node is a plain
// new and delete, so that a sanitizer sees each release.
#pragma once

#include "ens_dch.h"
#include "ens_dch_trace.h"

namespace recycleur {

// Returns: a node whose fields are unset. Throws: std::bad_alloc.
maillon* allouer(ENS_DCH_APPELANT_SEUL);

// Requires: n came from allouer and is in no ring that is still walked.
// Effects: n is released.
void liberer(maillon* n ENS_DCH_APPELANT) noexcept;

// Effects: releases every node of the ring s (none when s is null).
void liberer_anneau(ens s ENS_DCH_APPELANT) noexcept;

}  // namespace recycleur
