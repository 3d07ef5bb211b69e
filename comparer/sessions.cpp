#include "sessions.h"

#include <array>
#include <cstddef>

#include "generation.h"

namespace {

// splitmix64's finaliser: neighbouring seeds and session numbers give
// unrelated generators.
std::uint64_t melanger(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15U;
  x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9U;
  x = (x ^ (x >> 27U)) * 0x94D049BB133111EBU;
  return x ^ (x >> 31U);
}

template <std::size_t N>
std::string_view parmi(generateur& g, const std::array<std::string_view, N>& textes) {
  return textes[g.tirer(N)];
}

constexpr std::array<std::string_view, 14> choix_inconnus = {"x\n", "\n",  " \n",  "A\n",    "Q\n",  "n\n", "o\n",
                                                             "p\n", "7\n", "\t\n", "\xE9\n", "zz\n", "r\n", "-\n"};
// Beyond 16 bits and below 0, but within 32 bits.
constexpr std::array<std::string_view, 14> entiers_etranges = {"0",     "-1",     "65535",  "65536",      "65541",
                                                               "70000", "-70000", "131071", "2147483647", "-2147483647",
                                                               "+12",   "007",    "-0",     "  \t 5"};
constexpr std::array<std::string_view, 9> pas_entiers = {"x", "abc", "-x", "+ 3", "- 5", "--5", "x5", "?", "."};
constexpr std::array<std::string_view, 4> apres_entier = {"\n", " \n", ",\n", "\r\n"};
constexpr std::array<std::string_view, 6> fins_d_ensemble = {"-1\n", "0\n", "-7\n", "-1 \n", "-1", ""};

void entier_etrange(generateur& g, std::string& s) {
  s += "bcd"[g.tirer(3)];
  s += '\n';
  if (g.tirer(2) == 0) {
    s += parmi(g, entiers_etranges);
  } else {
    s += parmi(g, pas_entiers);
  }
  s += parmi(g, apres_entier);
}

// A value of a typed set: mostly kept ones, some dropped or out of range.
void valeur_etrange(generateur& g, std::string& s) {
  switch (g.tirer(6)) {
    case 0:
      s += std::to_string(51 + g.tirer(70000));
      break;
    case 1:
      s += parmi(g, pas_entiers);
      break;
    default:
      s += std::to_string(1 + g.tirer(50));
      break;
  }
}

// A typed set with values dropped, repeated, split over lines, separated by
// commas, and ended by any value of 0 or less, or not at all.
void ensemble_etrange(generateur& g, std::string& s) {
  s += "aefglm"[g.tirer(6)];
  s += '\n';
  for (std::uint64_t k = g.tirer(13); k > 0; --k) {
    valeur_etrange(g, s);
    s += " , \n"[g.tirer(4)];
  }
  s += parmi(g, fins_d_ensemble);
}

// A choice whose discarded character is not a line end: "hh", "b 5", "k\r".
void choix_colle(generateur& g, std::string& s) {
  s += "abcdefghijklm"[g.tirer(13)];
  s += " h\r\t"[g.tirer(4)];
  commande_courte(g, s);
}

void commande_etrange(generateur& g, std::string& s) {
  switch (g.tirer(4)) {
    case 0:
      s += parmi(g, choix_inconnus);
      break;
    case 1:
      entier_etrange(g, s);
      break;
    case 2:
      ensemble_etrange(g, s);
      break;
    default:
      choix_colle(g, s);
      break;
  }
}

// One command in four is odd.
std::string commandes(generateur& g, std::uint64_t n) {
  std::string s;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (g.tirer(4) == 0) {
      commande_etrange(g, s);
    } else {
      commande_courte(g, s);
    }
  }
  return s;
}

std::string en_crlf(std::string_view s) {
  std::string r;
  for (const char c : s) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// The commands of a session of one of its shapes, short ones the most often.
std::string corps(generateur& g) {
  const std::uint64_t forme = g.tirer(20);
  if (forme < 2) return commandes(g, g.tirer(4));
  if (forme < 13) return commandes(g, 1 + g.tirer(40));
  if (forme < 16) return commandes(g, 100 + g.tirer(200));
  if (forme < 18) return en_crlf(commandes(g, 1 + g.tirer(30)));
  const std::uint64_t insertions = 60 + g.tirer(240);
  // One draw after the other: the operands of + would be drawn in either order.
  std::string s = grande(g, insertions + 20 + g.tirer(80), insertions);
  s += commandes(g, g.tirer(10));
  return s;
}

// Effects: ends s with q, with text after it, or anywhere without q.
void finir(generateur& g, std::string& s) {
  switch (g.tirer(8)) {
    case 0:
    case 1:
    case 2:
      s += "q\n";
      break;
    case 3:
      s += 'q';
      break;
    case 4:
      s += "q\n" + commandes(g, 1 + g.tirer(3));
      break;
    default:
      s.resize(g.tirer(s.size() + 1));
      break;
  }
  while (!s.empty() && (s.back() == '-' || s.back() == '+')) s.pop_back();
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string session(std::uint64_t graine, std::uint64_t numero) {
  generateur g(melanger(graine ^ melanger(numero)));
  std::string s = corps(g);
  finir(g, s);
  return s;
}

bool admissible(std::string_view entree) {
  if (!entree.empty() && (entree.back() == '-' || entree.back() == '+')) return false;
  constexpr std::uint64_t plus_grand = 2147483647;
  std::uint64_t valeur = 0;
  for (const char c : entree) {
    if (!chiffre(c)) {
      valeur = 0;
      continue;
    }
    valeur = valeur * 10 + static_cast<std::uint64_t>(c - '0');
    if (valeur > plus_grand) return false;
  }
  return true;
}
