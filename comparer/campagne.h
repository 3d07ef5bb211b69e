// The whole check: sessions compared on every core until one differs, then
// that one shrunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "essai.h"
#include "reduction.h"

// The first session that differs, by its number, from 1.
struct divergence {
  std::uint64_t session;
  essai e;
};

// Effects: runs sessions 1 to sessions of the seed graine, fils at a time.
// Returns: the lowest-numbered one that differs, if one does. Throws:
// lancement_impossible, interrompu.
std::optional<divergence> parcourir(const conditions& c, std::uint64_t graine, std::uint64_t sessions, unsigned fils);

// The trials that shrinking makes at most.
constexpr std::size_t essais_de_reduction = 5000;

struct plus_courte {
  reduction r;
  essai e;  // the run on r.entree
};

// Effects: shrinks d's input to the shortest found that differs the same
// way, by whole commands, lines, numbers and bytes, fils trials at a time.
// Throws: lancement_impossible, interrompu.
plus_courte reduire_divergence(const conditions& c, const divergence& d, unsigned fils);
