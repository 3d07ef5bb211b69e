// Writes a long, well-formed uens session on standard output:
//   uens_generer SEED COMMANDS [grand]
// Every menu command comes up; typed sets hold 0 to 20 values of 1 to 50,
// integers run from 1 to 60, and the session ends with q. The same seed and
// count give the same bytes.
//
// With grand, the current set is large instead: b inserts random 16-bit
// values until it holds 2,000 nodes, then b, c, d, e, g, k, l and m come up
// in turn at random, c removing a value that the set holds, and the set
// holding 500 to 4,000 nodes throughout.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "generation.h"

namespace {

bool lire(const char* texte, std::uint64_t& n) {
  const std::string_view t(texte);
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  return ec == std::errc() && p == t.data() + t.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t graine = 0;
  std::uint64_t commandes = 0;
  const bool grand = argc == 4 && std::string_view(argv[3]) == "grand";
  if ((argc != 3 && !grand) || !lire(argv[1], graine) || !lire(argv[2], commandes)) {
    std::fputs("usage: uens_generer SEED COMMANDS [grand]\n", stderr);
    return 2;
  }
  generateur g(graine);
  std::string session = grand ? grande(g, commandes) : courte(g, commandes);
  session += "q\n";
  return std::fwrite(session.data(), 1, session.size(), stdout) == session.size() ? 0 : 1;
}
