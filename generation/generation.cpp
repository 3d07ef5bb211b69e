/*
 * Writes the text of a menu session command by command. Every draw goes through the one generator
 * passed by reference, so adding, dropping or reordering a draw changes what follows for a given
 * seed. courte picks its commands without regard to the set, through commande_courte, while grande
 * steers its choice by contenu, a model of the current set that operandes keeps up to date. Both
 * get their typed sets from ensemble.
 */
#include "generation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

std::vector<std::uint16_t> generateur::ensemble(std::string& session) {
  std::vector<std::uint16_t> lues;
  for (std::uint64_t k = tirer(21); k > 0; --k) {
    const auto v = static_cast<std::uint16_t>(1 + tirer(50));
    session += std::to_string(v) + ' ';
    // A repeated value stays in the session text but is returned once: 3 7 3 -1 gives { 3, 7 }.
    if (std::find(lues.begin(), lues.end(), v) == lues.end()) lues.push_back(v);
  }
  session += "-1\n";
  return lues;
}

void commande_courte(generateur& g, std::string& session) {
  const char choix = "abcdefghijklm"[g.tirer(13)];
  session += choix;
  session += '\n';
  // h, i, j and k match neither test and take nothing more.
  if (std::string_view("bcd").find(choix) != std::string_view::npos) {
    session += std::to_string(1 + g.tirer(60)) + '\n';
  } else if (std::string_view("aefglm").find(choix) != std::string_view::npos) {
    g.ensemble(session);
  }
}

std::string courte(generateur& g, std::uint64_t commandes) {
  std::string session;
  for (std::uint64_t i = 0; i < commandes; ++i) commande_courte(g, session);
  return session;
}

namespace {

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
    // Without this test, find would return end() for a value not held, and end() must not be
    // written to. The last value takes the place of v, which avoids shifting the rest.
    if (!tient(v)) return;
    *std::find(valeurs_.begin(), valeurs_.end(), v) = valeurs_.back();
    valeurs_.pop_back();
    --comptes_[v];
  }

 private:
  std::vector<std::uint16_t> valeurs_;
  std::array<std::uint32_t, 65536> comptes_{};
};

// Effects: appends what follows the choice of a command in a large session,
// and keeps e as the command leaves the current set.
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
      // One copy goes for each distinct value typed, even if e holds more.
      for (const std::uint16_t v : g.ensemble(session)) e.retirer(v);
      break;
    case 'k':
      break;
    default:
      g.ensemble(session);
      break;
  }
}

}  // namespace

std::string grande(generateur& g, std::uint64_t commandes, std::uint64_t insertions) {
  std::string session;
  contenu e;
  for (std::uint64_t i = 0; i < commandes; ++i) {
    char choix = i < insertions ? 'b' : "bcdegklm"[g.tirer(8)];
    // With insertions at 2000, b turns into c from 4000 values up, and c into b at 500 or below.
    // While the set first grows it holds i values, so the upper bound does not interfere.
    if (choix == 'b' && e.taille() >= 2 * insertions) choix = 'c';
    if (choix == 'c' && e.taille() <= insertions / 4) choix = 'b';
    session += choix;
    session += '\n';
    operandes(g, e, choix, session);
  }
  return session;
}
