// Runs the whole dialogue on the fuzzer's bytes. After every command it checks
// the ring invariants; that the current ring, and the typed one of a command
// that reads a second set, walked from the head along suiv and back along
// prec, is node for node the sequence of a plain model updated by the meaning
// of the command; and that the screen shows the current set. The bytes of
// each command are read again here, by a reader written apart from the
// library's, and each operation is modelled apart from it too: on a vector,
// in the plain steps that say where each node goes and where the head ends.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue.h"
#include "ens_dch.h"

namespace {

void verifier(bool condition, const char* quoi) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", quoi);
  std::abort();
}

// A set as the model keeps it: its values in display order, so that the
// head, shown last, is the last value and the forward order runs backwards.
namespace modele {

using suite = std::vector<std::uint16_t>;

// Effects: calls f with each value of s in forward order: the head first,
// then along suiv.
template <class F>
void avant(const suite& s, F f) {
  std::for_each(s.rbegin(), s.rend(), f);
}

bool tient(const suite& s, std::uint16_t v) { return std::ranges::find(s, v) != s.end(); }

// The new node stands just before the head and becomes the head: shown last.
void ins(suite& s, std::uint16_t v) { s.push_back(v); }

// The node taken is the first in forward order, the last in display order;
// its successor, shown just before it (or last, when it was shown first),
// becomes the head.
void supp(suite& s, std::uint16_t v) {
  const auto r = std::find(s.rbegin(), s.rend(), v);
  if (r == s.rend()) return;
  const auto k = static_cast<std::size_t>(s.rend() - r) - 1;
  s.erase(s.begin() + static_cast<std::ptrdiff_t>(k));
  if (s.empty()) return;
  const std::size_t q = k == 0 ? s.size() - 1 : k - 1;
  std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(q + 1), s.end());
}

suite ref() {
  suite r;
  for (std::uint16_t v = 1; v <= 50; ++v) ins(r, v);
  return r;
}

// Each value of a inserted as it comes in forward order, repeats and all.
suite copie(const suite& a) {
  suite c;
  avant(a, [&c](std::uint16_t v) { ins(c, v); });
  return c;
}

suite unio(const suite& a, const suite& b) {
  suite c = copie(a);
  avant(b, [&c](std::uint16_t v) {
    if (!tient(c, v)) ins(c, v);
  });
  return c;
}

suite inter(const suite& a, const suite& b) {
  suite c;
  avant(a, [&](std::uint16_t v) {
    if (tient(b, v)) ins(c, v);
  });
  return c;
}

suite diff(const suite& a, const suite& b) {
  suite c = copie(a);
  avant(b, [&c](std::uint16_t v) {
    if (tient(c, v)) supp(c, v);
  });
  return c;
}

suite comp(const suite& a) { return diff(ref(), a); }

// Whether every value of b is a value of a.
bool inclu(const suite& a, const suite& b) {
  return std::ranges::all_of(b, [&a](std::uint16_t v) { return tient(a, v); });
}

bool eg(const suite& a, const suite& b) { return inclu(a, b) && inclu(b, a); }

// What aff writes of s.
std::string texte(const suite& s) {
  std::string t = "[ ";
  for (const std::uint16_t v : s) t += std::to_string(v) + " ";
  return t + "]\n";
}

}  // namespace modele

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

  // The typed set: the values from 1 to 50, each inserted the first time it
  // comes, so that it shows them in the order first read.
  modele::suite ensemble() {
    modele::suite t;
    for (;;) {
      std::int32_t x = 0;
      const resultat r = entier(x);
      if (r == fin) break;
      sauter();
      if (r == rate) continue;
      if (x <= 0) break;
      if (x <= 50 && !modele::tient(t, static_cast<std::uint16_t>(x))) modele::ins(t, static_cast<std::uint16_t>(x));
    }
    return t;
  }

 private:
  std::string_view o_;
  std::size_t i_ = 0;
};

std::string verite(bool v) { return v ? "vrai" : "faux"; }

bool a_dans(const std::string& sortie, const std::string& texte) { return sortie.find(texte) != std::string::npos; }

// Whether the ring headed at s, walked along suiv, gives attendu in forward
// order and is back at the head after its last value. The walk reads no more
// nodes than the model holds, so that it ends on a broken ring too.
bool egal_avant(const maillon* s, const modele::suite& attendu) {
  const maillon* n = s;
  for (auto v = attendu.rbegin(); v != attendu.rend(); ++v, n = n->suiv) {
    if (n == nullptr || n->val != *v) return false;
  }
  return attendu.empty() ? s == nullptr : n == s;
}

// The same along prec: the head, then attendu from its start.
bool egal_arriere(const maillon* s, const modele::suite& attendu) {
  if (attendu.empty() || s == nullptr) return attendu.empty() && s == nullptr;
  if (s->val != attendu.back()) return false;
  const maillon* n = s->prec;
  for (std::size_t i = 0; i + 1 < attendu.size(); ++i, n = n->prec) {
    if (n == nullptr || n->val != attendu[i]) return false;
  }
  return n == s;
}

// Checks that the ring headed at s, named nom, is attendu node for node both
// ways, and then that both ways go through the same nodes, as the ring
// invariants say; a failure shows both sets, to tell where they part.
void verifier_anneau(const maillon* s, const modele::suite& attendu, const char* nom) {
  const char* faute = nullptr;
  if (!egal_avant(s, attendu)) {
    faute = "differs from the model along suiv from its head";
  } else if (!egal_arriere(s, attendu)) {
    faute = "differs from the model along prec from its head";
  } else if (!valide(s)) {
    faute = "breaks the ring invariants";
  }
  if (faute == nullptr) return;
  std::fprintf(stderr, "check failed: %s %s\n  model: %s", nom, faute, modele::texte(attendu).c_str());
  if (valide(s)) {
    std::ostringstream anneau;
    aff(s, anneau);
    std::fprintf(stderr, "  ring:  %s", anneau.str().c_str());
  }
  std::abort();
}

class session {
 public:
  // Effects: applies to the model the command whose bytes are given, and
  // checks the messages of the command in its output. Returns: the set that
  // the command typed as its second, for e, f, g, l and m.
  std::optional<modele::suite> commande(std::string_view octets, const std::string& sortie) {
    lecteur l(octets);
    const int choix = l.prendre();
    l.sauter();
    std::optional<modele::suite> autre;
    switch (choix) {
      case 'a':
        m_ = l.ensemble();
        break;
      case 'b':
      case 'c':
      case 'd':
        if (const auto v = entier(l)) appliquer(choix, *v, sortie);
        break;
      case 'e':
      case 'f':
      case 'g':
        autre = l.ensemble();
        combiner(choix, *autre, sortie);
        break;
      case 'h':
        m_.clear();
        break;
      case 'i':
        m_ = modele::ref();
        break;
      case 'j':
        m_ = modele::comp(m_);
        break;
      case 'k':
        verifier(a_dans(sortie, "\nEnsemble vide : " + verite(m_.empty()) +
                                    "\nCardinalite : " + std::to_string(m_.size() & 0xFFFFU) + "\n"),
                 "k reports emptiness and cardinality");
        break;
      case 'l':
        autre = l.ensemble();
        verifier(a_dans(sortie, "courant : " + verite(modele::inclu(m_, *autre)) + "\n\n TESTS"),
                 "l reports inclusion");
        break;
      case 'm':
        autre = l.ensemble();
        verifier(a_dans(sortie, "courant : " + verite(modele::eg(m_, *autre)) + "\n\n TESTS"), "m reports equality");
        break;
      default:
        break;
    }
    verifier(l.fini(), "the command consumed the bytes that its reading takes");
    return autre;
  }

  [[nodiscard]] const modele::suite& courant() const { return m_; }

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
    if (choix == 'b') modele::ins(m_, v);
    if (choix == 'c') modele::supp(m_, v);
    if (choix == 'd') {
      verifier(a_dans(sortie, "\nL'entier " + std::to_string(v) +
                                  " appartient \xE0 l'ensemble : " + verite(modele::tient(m_, v)) + "\n"),
               "d reports membership");
    }
  }

  // Effects: checks the echo of the typed set t, then applies e, f or g.
  void combiner(int choix, const modele::suite& t, const std::string& sortie) {
    const char* titre = choix == 'e' ? "Union" : choix == 'f' ? "Intersection" : "Difference";
    verifier(a_dans(sortie, std::string(titre) + " de l'ensemble courant avec :\n" + modele::texte(t)),
             "e, f and g echo the typed set");
    if (choix == 'e') m_ = modele::unio(m_, t);
    if (choix == 'f') m_ = modele::inter(m_, t);
    if (choix == 'g') m_ = modele::diff(m_, t);
  }

  modele::suite m_;
  std::optional<std::int32_t> dernier_;
};

std::streamoff position(std::istream& in) { return in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in); }

// The screen's lines from the current set's title to the first choice.
std::string ecran(const std::string& ensemble) { return "Ensemble courant :\n" + ensemble + "\na. Lecture"; }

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
    const std::uint32_t seconds_lus = d.seconds_lus();
    if (!d.etape()) break;
    const std::streamoff apres = position(in);
    const std::string sortie = out.str();
    const std::optional<modele::suite> autre = s.commande(
        std::string_view(octets).substr(static_cast<std::size_t>(avant), static_cast<std::size_t>(apres - avant)),
        sortie);
    verifier_anneau(d.courant(), s.courant(), "the current ring");
    if (autre) {
      verifier(d.seconds_lus() == seconds_lus + 1, "the command read one typed set");
      verifier_anneau(d.second(), *autre, "the typed ring");
    }
    std::ostringstream attendu;
    aff(d.courant(), attendu);
    // A step writes one screen, after whatever its command writes.
    verifier(a_dans(sortie, ecran(attendu.str())), "the screen shows the current set");
    verifier(a_dans(sortie, ecran(modele::texte(s.courant()))), "the screen shows the model's set");
  }
  return 0;
}
