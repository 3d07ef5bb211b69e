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
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool lire(const char* texte, std::uint64_t& n) {
  const std::string_view t(texte);
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  return ec == std::errc() && p == t.data() + t.size();
}

class generateur {
 public:
  explicit generateur(std::uint64_t graine) : hasard_(graine) {}

  // The modulo keeps the bytes the same with every standard library.
  std::uint64_t tirer(std::uint64_t n) { return hasard_() % n; }

  // Appends a typed set of 0 to 20 values of 1 to 50 and its end; returns
  // the values as read, each once.
  std::vector<std::uint16_t> ensemble(std::string& session) {
    std::vector<std::uint16_t> lues;
    for (std::uint64_t k = tirer(21); k > 0; --k) {
      const auto v = static_cast<std::uint16_t>(1 + tirer(50));
      session += std::to_string(v) + ' ';
      if (std::find(lues.begin(), lues.end(), v) == lues.end()) lues.push_back(v);
    }
    session += "-1\n";
    return lues;
  }

 private:
  std::mt19937_64 hasard_;
};

std::string courte(generateur& g, std::uint64_t commandes) {
  std::string session;
  for (std::uint64_t i = 0; i < commandes; ++i) {
    const char choix = "abcdefghijklm"[g.tirer(13)];
    session += choix;
    session += '\n';
    if (std::string_view("bcd").find(choix) != std::string_view::npos) {
      session += std::to_string(1 + g.tirer(60)) + '\n';
    } else if (std::string_view("aefglm").find(choix) != std::string_view::npos) {
      g.ensemble(session);
    }
  }
  return session;
}

// The values of the current set, as many times as it holds each, in no order.
class contenu {
 public:
  [[nodiscard]] std::size_t taille() const { return valeurs_.size(); }
  [[nodiscard]] bool tient(std::uint16_t v) const { return comptes_[v] > 0; }
  [[nodiscard]] std::uint16_t au_hasard(generateur& g) const { return valeurs_[g.tirer(valeurs_.size())]; }
  void ajouter(std::uint16_t v) {
    valeurs_.push_back(v);
    ++comptes_[v];
  }
  void retirer(std::uint16_t v) {
    if (!tient(v)) return;
    *std::find(valeurs_.begin(), valeurs_.end(), v) = valeurs_.back();
    valeurs_.pop_back();
    --comptes_[v];
  }

 private:
  std::vector<std::uint16_t> valeurs_;
  std::array<std::uint32_t, 65536> comptes_{};
};

// Appends what follows the choice of a command in a grand session, and
// keeps e as the command leaves the current set.
void operandes(generateur& g, contenu& e, char choix, std::string& session) {
  switch (choix) {
    case 'b': {
      const auto v = static_cast<std::uint16_t>(g.tirer(65536));
      e.ajouter(v);
      session += std::to_string(v) + '\n';
      break;
    }
    case 'c': {
      const std::uint16_t v = e.au_hasard(g);
      e.retirer(v);
      session += std::to_string(v) + '\n';
      break;
    }
    case 'd':
      session += std::to_string(g.tirer(2) == 0 ? e.au_hasard(g) : g.tirer(65536)) + '\n';
      break;
    case 'e':
      for (const std::uint16_t v : g.ensemble(session)) {
        if (!e.tient(v)) e.ajouter(v);
      }
      break;
    case 'g':
      for (const std::uint16_t v : g.ensemble(session)) e.retirer(v);
      break;
    case 'k':
      break;
    default:
      g.ensemble(session);
      break;
  }
}

std::string grande(generateur& g, std::uint64_t commandes) {
  std::string session;
  contenu e;
  for (std::uint64_t i = 0; i < commandes; ++i) {
    char choix = i < 2000 ? 'b' : "bcdegklm"[g.tirer(8)];
    if (choix == 'b' && e.taille() >= 4000) choix = 'c';
    if (choix == 'c' && e.taille() <= 500) choix = 'b';
    session += choix;
    session += '\n';
    operandes(g, e, choix, session);
  }
  return session;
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
