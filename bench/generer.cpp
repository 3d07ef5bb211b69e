// Writes a long, well-formed uens session on standard output:
//   uens_generer SEED COMMANDS
// Every menu command comes up; typed sets hold 0 to 20 values of 1 to 50,
// integers run from 1 to 60, and the session ends with q. The same seed and
// count give the same bytes.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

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
  if (argc != 3 || !lire(argv[1], graine) || !lire(argv[2], commandes)) {
    std::fputs("usage: uens_generer SEED COMMANDS\n", stderr);
    return 2;
  }
  std::mt19937_64 hasard(graine);
  // The modulo keeps the bytes the same with every standard library.
  auto tirer = [&hasard](std::uint64_t n) { return hasard() % n; };
  std::string session;
  for (std::uint64_t i = 0; i < commandes; ++i) {
    const char choix = "abcdefghijklm"[tirer(13)];
    session += choix;
    session += '\n';
    if (std::string_view("bcd").find(choix) != std::string_view::npos) {
      session += std::to_string(1 + tirer(60)) + '\n';
    } else if (std::string_view("aefglm").find(choix) != std::string_view::npos) {
      for (std::uint64_t k = tirer(21); k > 0; --k) session += std::to_string(1 + tirer(50)) + ' ';
      session += "-1\n";
    }
  }
  session += "q\n";
  return std::fwrite(session.data(), 1, session.size(), stdout) == session.size() ? 0 : 1;
}
