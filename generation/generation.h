// Sessions for uens drawn at random, the same bytes for the same seed with
// every standard library: well-formed short sessions in which every menu
// command comes up, and sessions that grow a large current set.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class generateur {
 public:
  explicit generateur(std::uint64_t graine) : hasard_(graine) {}

  // Returns: a value from 0 to n - 1. The modulo keeps the bytes the same
  // with every standard library.
  std::uint64_t tirer(std::uint64_t n) { return hasard_() % n; }

  // Effects: appends a typed set of 0 to 20 values of 1 to 50 and its end.
  // Returns: the values as read, each once.
  std::vector<std::uint16_t> ensemble(std::string& session);

 private:
  std::mt19937_64 hasard_;
};

// Effects: appends one command of a short session: any of a to m, with an
// integer of 1 to 60 or a typed set as it needs.
void commande_courte(generateur& g, std::string& session);

// Returns: commandes commands of a short session, without the final q.
std::string courte(generateur& g, std::uint64_t commandes);

// Returns: commandes commands, without the final q, that first insert
// random 16-bit values with b until the current set holds insertions nodes,
// then bring b, c, d, e, g, k, l and m up in turn at random, c removing a
// value that the set holds, the set holding from insertions / 4 to
// 2 * insertions nodes throughout. Requires: insertions >= 4, so that the
// set is never empty once grown.
std::string grande(generateur& g, std::uint64_t commandes, std::uint64_t insertions = 2000);
