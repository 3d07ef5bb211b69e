// Runs the whole dialogue on the fuzzer's bytes. After every command it checks
// the ring invariants, that the current set holds the values of a plain
// multiset updated by the meaning of the command, and that the screen shows
// the current set. The bytes of each command are read again here, by a
// reader written apart from the library's.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue.h"
#include "ens_dch.h"

namespace {

void verifier(bool condition, const char* quoi) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", quoi);
  std::abort();
}

// The bytes that one command consumed.
class lecteur {
 public:
  explicit lecteur(std::string_view octets) : o_(octets) {}

  [[nodiscard]] bool fini() const { return i_ >= o_.size(); }
  void sauter() {
    if (!fini()) ++i_;
  }
  int prendre() { return fini() ? -1 : static_cast<unsigned char>(o_[i_++]); }

  enum resultat { lu, rate, fin };
  resultat entier(std::int32_t& x) {
    while (!fini() && std::isspace(static_cast<unsigned char>(o_[i_])) != 0) ++i_;
    const std::size_t signe = i_;
    if (!fini() && (o_[i_] == '+' || o_[i_] == '-')) ++i_;
    if (fini()) return fin;
    if (std::isdigit(static_cast<unsigned char>(o_[i_])) == 0) return rate;
    std::size_t j = i_;
    while (j < o_.size() && std::isdigit(static_cast<unsigned char>(o_[j])) != 0) ++j;
    const char* debut = o_.data() + (o_[signe] == '+' ? signe + 1 : signe);
    const auto [p, ec] = std::from_chars(debut, o_.data() + j, x);
    if (ec == std::errc::result_out_of_range) {
      x = o_[signe] == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    }
    i_ = j;
    return lu;
  }

  // The accepted values of a typed set: 1 to 50, each once.
  std::set<std::uint16_t> ensemble() {
    std::set<std::uint16_t> t;
    for (;;) {
      std::int32_t x = 0;
      const resultat r = entier(x);
      if (r == fin) break;
      sauter();
      if (r == rate) continue;
      if (x <= 0) break;
      if (x <= 50) t.insert(static_cast<std::uint16_t>(x));
    }
    return t;
  }

 private:
  std::string_view o_;
  std::size_t i_ = 0;
};

using modele = std::multiset<std::uint16_t>;

modele reference() {
  modele m;
  for (std::uint16_t v = 1; v <= 50; ++v) m.insert(v);
  return m;
}

bool contient(const modele& m, const std::set<std::uint16_t>& t) {
  return std::ranges::all_of(t, [&m](std::uint16_t v) { return m.contains(v); });
}

std::string verite(bool v) { return v ? "vrai" : "faux"; }

bool a_dans(const std::string& sortie, const std::string& texte) { return sortie.find(texte) != std::string::npos; }

class session {
 public:
  // Effects: applies to the model the command whose bytes are given, and
  // checks the messages of the command in its output.
  void commande(std::string_view octets, const std::string& sortie) {
    lecteur l(octets);
    const int choix = l.prendre();
    l.sauter();
    switch (choix) {
      case 'a': {
        const std::set<std::uint16_t> t = l.ensemble();
        m_ = modele(t.begin(), t.end());
        break;
      }
      case 'b':
      case 'c':
      case 'd':
        if (const auto v = entier(l)) appliquer(choix, *v, sortie);
        break;
      case 'e':
        for (const std::uint16_t v : l.ensemble()) {
          if (!m_.contains(v)) m_.insert(v);
        }
        break;
      case 'f': {
        const std::set<std::uint16_t> t = l.ensemble();
        modele r;
        for (const std::uint16_t v : m_) {
          if (t.contains(v)) r.insert(v);
        }
        m_ = r;
        break;
      }
      case 'g':
        for (const std::uint16_t v : l.ensemble()) {
          if (auto it = m_.find(v); it != m_.end()) m_.erase(it);
        }
        break;
      case 'h':
        m_.clear();
        break;
      case 'i':
        m_ = reference();
        break;
      case 'j': {
        modele r;
        for (std::uint16_t v = 1; v <= 50; ++v) {
          if (!m_.contains(v)) r.insert(v);
        }
        m_ = r;
        break;
      }
      case 'k':
        verifier(a_dans(sortie, "\nEnsemble vide : " + verite(m_.empty()) +
                                    "\nCardinalite : " + std::to_string(m_.size() & 0xFFFFU) + "\n"),
                 "k reports emptiness and cardinality");
        break;
      case 'l':
        verifier(a_dans(sortie, "courant : " + verite(contient(m_, l.ensemble())) + "\n\n TESTS"),
                 "l reports inclusion");
        break;
      case 'm': {
        const std::set<std::uint16_t> t = l.ensemble();
        const std::set<std::uint16_t> valeurs(m_.begin(), m_.end());
        verifier(a_dans(sortie, "courant : " + verite(valeurs == t) + "\n\n TESTS"), "m reports equality");
        break;
      }
      default:
        break;
    }
    verifier(l.fini(), "the command consumed the bytes that its reading takes");
  }

  void comparer(const maillon* e) const {
    const ens_dch::avant valeurs(e);
    verifier(modele(valeurs.begin(), valeurs.end()) == m_, "the current set holds the model's values");
  }

 private:
  std::optional<std::uint16_t> entier(lecteur& l) {
    std::int32_t x = 0;
    const lecteur::resultat r = l.entier(x);
    if (r == lecteur::fin) return std::nullopt;
    if (r == lecteur::lu) dernier_ = x;
    l.sauter();
    if (!dernier_) return std::nullopt;
    return static_cast<std::uint16_t>(*dernier_);
  }

  void appliquer(int choix, std::uint16_t v, const std::string& sortie) {
    if (choix == 'b') m_.insert(v);
    if (choix == 'c') {
      if (auto it = m_.find(v); it != m_.end()) m_.erase(it);
    }
    if (choix == 'd') {
      verifier(a_dans(sortie, "\nL'entier " + std::to_string(v) +
                                  " appartient \xE0 l'ensemble : " + verite(m_.contains(v)) + "\n"),
               "d reports membership");
    }
  }

  modele m_;
  std::optional<std::int32_t> dernier_;
};

std::streamoff position(std::istream& in) { return in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string octets(reinterpret_cast<const char*>(data), size);
  std::istringstream in(octets);
  std::ostringstream out;
  dialogue d(in, out);
  session s;
  d.aff_menu();
  for (;;) {
    out.str("");
    const std::streamoff avant = position(in);
    if (!d.etape()) break;
    const std::streamoff apres = position(in);
    const std::string sortie = out.str();
    s.commande(
        std::string_view(octets).substr(static_cast<std::size_t>(avant), static_cast<std::size_t>(apres - avant)),
        sortie);
    verifier(valide(d.courant()), "the ring invariants hold");
    s.comparer(d.courant());
    std::ostringstream attendu;
    attendu << "Ensemble courant :\n";
    aff(d.courant(), attendu);
    attendu << "\na. Lecture";
    // A step writes one screen, after whatever its command writes.
    verifier(sortie.find(attendu.str()) != std::string::npos, "the screen shows the current set");
  }
  return 0;
}
