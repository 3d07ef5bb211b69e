// What the memory checkers are told of the nodes that the recycler keeps. To
// AddressSanitizer and to valgrind's memcheck a kept node is memory that no
// one may touch, as a deleted one would be, so that a stale handle's read is
// reported, and not quietly served by a node waiting for reuse.
//
// AddressSanitizer's public interface is found at run time, through weak
// references that stay null in a program without it: an uninstrumented
// library then tells an instrumented program. memcheck's client requests
// are compiled in where its header is at build time; outside valgrind they
// are a few instructions that do nothing, and run only where presents() said
// a checker watches.
#pragma once

#include <cstddef>

#include "ens_dch.h"

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#endif

namespace memcheck {
#if __has_include(<valgrind/memcheck.h>)
inline bool present() noexcept { return RUNNING_ON_VALGRIND != 0; }
inline void interdire(const void* p, std::size_t n) noexcept { (void)VALGRIND_MAKE_MEM_NOACCESS(p, n); }
inline void autoriser(const void* p, std::size_t n) noexcept { (void)VALGRIND_MAKE_MEM_DEFINED(p, n); }
#else
inline bool present() noexcept { return false; }
inline void interdire(const void* /*p*/, std::size_t /*n*/) noexcept {}
inline void autoriser(const void* /*p*/, std::size_t /*n*/) noexcept {}
#endif
}  // namespace memcheck

// The sanitizer's own names. NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {
[[gnu::weak]] void __asan_poison_memory_region(void const volatile* adresse, std::size_t taille);
[[gnu::weak]] void __asan_unpoison_memory_region(void const volatile* adresse, std::size_t taille);
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace verificateurs {

// Returns: whether a checker watches the program.
inline bool presents() noexcept { return __asan_poison_memory_region != nullptr || memcheck::present(); }

// Requires: presents(). Effects: the n bytes at p may not be read or written.
inline void interdire(const void* p, std::size_t n) noexcept {
  if (__asan_poison_memory_region != nullptr) __asan_poison_memory_region(p, n);
  memcheck::interdire(p, n);
}

// Requires: presents(). Effects: the n bytes at p may be used again, as they
// were (to memcheck, defined: the recycler reads the links it kept there).
inline void autoriser(const void* p, std::size_t n) noexcept {
  if (__asan_unpoison_memory_region != nullptr) __asan_unpoison_memory_region(p, n);
  memcheck::autoriser(p, n);
}

// Requires: presents(). Effects: n may not be read or written.
inline void interdire(const maillon* n) noexcept { interdire(n, sizeof *n); }

// Requires: presents(). Effects: n may be used again, its bytes as they were.
inline void autoriser(const maillon* n) noexcept { autoriser(n, sizeof *n); }

}  // namespace verificateurs
