// The seam through which a build watches every write into the rings, for a
// front end that shows each command's pointer writes step by step. In a build
// of the library with ENS_DCH_TRACE, each node made, each field written and
// each node released calls ens_dch_trace, which that build's program
// defines, in the order they happen; a program may report its own writes of
// a set's handle through the same hook. Elsewhere the calls compile to
// nothing. This header is not installed.
#ifndef ENS_DCH_TRACE_H
#define ENS_DCH_TRACE_H

#include <cstdint>

#include "ens_dch.h"

namespace ens_dch::trace {

// What a step did: wrote a node's prec, suiv or val, made a node, released
// it, or changed the program's current set (of no node).
enum class champ : int { prec, suiv, val, cree, libere, courant };

}  // namespace ens_dch::trace

#ifdef ENS_DCH_TRACE
// Requires: no throw and no allocation through the library: it is called
// from operations that may not fail, with their rings half changed.
// avant and apres are the field's values (addresses for the links), 0 where
// the step has none.
extern "C" void ens_dch_trace(const maillon* n, int champ, std::uintptr_t avant, std::uintptr_t apres) noexcept;
#endif

namespace ens_dch::trace {

inline std::uintptr_t adresse(const maillon* n) noexcept { return reinterpret_cast<std::uintptr_t>(n); }

// Effects: reports a step to the build's hook, where it has one.
inline void tracer([[maybe_unused]] const maillon* n, [[maybe_unused]] champ c, [[maybe_unused]] std::uintptr_t avant,
                   [[maybe_unused]] std::uintptr_t apres) noexcept {
#ifdef ENS_DCH_TRACE
  ens_dch_trace(n, static_cast<int>(c), avant, apres);
#endif
}

}  // namespace ens_dch::trace

#endif  // ENS_DCH_TRACE_H
