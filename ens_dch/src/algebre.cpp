#include <array>
#include <cstdint>

#include "anneau.h"
#include "ens_dch.h"

using anneau::parcourir;

namespace {

// A set of 16-bit values, one bit each. Every operation leaves the maps it
// used clear again, by walking again the rings that it marked, so that no
// operation costs more than the sizes of its rings.
class carte {
 public:
  [[nodiscard]] bool tient(std::uint16_t v) const noexcept { return (mots_[v / 64] & bit(v)) != 0; }
  // Effects: v is held. Returns: whether it was not held before.
  bool marquer(std::uint16_t v) noexcept {
    std::uint64_t& mot = mots_[v / 64];
    const bool nouveau = (mot & bit(v)) == 0;
    mot |= bit(v);
    return nouveau;
  }
  void effacer(std::uint16_t v) noexcept { mots_[v / 64] &= ~bit(v); }

 private:
  static std::uint64_t bit(std::uint16_t v) noexcept { return std::uint64_t{1} << (v % 64); }
  std::array<std::uint64_t, 65536 / 64> mots_;
};

// Per thread, so that the library allocates nothing but nodes; clear from
// the start, as thread storage is.
thread_local std::array<carte, 2> cartes;

// Clears, on every path out of an operation, an exception included, what
// it may have marked in a map: the values of the rings it was given.
class effacement {
 public:
  effacement(carte& c, const maillon* a, const maillon* b = nullptr) noexcept : c_(c), a_(a), b_(b) {}
  effacement(const effacement&) = delete;
  effacement& operator=(const effacement&) = delete;
  ~effacement() {
    auto effacer = [this](const maillon* n) { c_.effacer(n->val); };
    parcourir(a_, effacer);
    parcourir(b_, effacer);
  }

 private:
  carte& c_;
  const maillon* a_;
  const maillon* b_;
};

// Effects: marks the values of s in c. Returns: whether s holds no value twice.
bool marquer(carte& c, const maillon* s) noexcept {
  bool distincts = true;
  parcourir(s, [&](const maillon* n) { distincts = c.marquer(n->val) && distincts; });
  return distincts;
}

// Returns: a new ring holding the values of a in forward order, so that it
// displays them in the reverse of a's display order.
ens copie(const maillon* a) {
  garde c;
  parcourir(a, [&c](const maillon* n) { c.s = ins(c.s, n->val); });
  return c.lacher();
}

// Returns: what removing from a copy of a ring, one supp for each value of b
// in forward order, leaves: the copy less the nodes whose values b holds,
// headed at the node after the one that the last removal took, or at the
// copy's own head when none was taken. The ring is the one that source
// walks, value by value in forward order, and holds each value once; tenu(v)
// tells whether it holds v. Effects: uses vus, which must be clear, and
// leaves b's values marked in it.
template <class Source, class Tenu>
ens retrancher(Source source, Tenu tenu, const maillon* b, carte& vus) {
  // Only the first occurrence of a value in b finds a node to take.
  bool retire = false;
  std::uint16_t dernier = 0;
  parcourir(b, [&](const maillon* n) {
    if (vus.marquer(n->val) && tenu(n->val)) {
      retire = true;
      dernier = n->val;
    }
  });
  // The copy's forward order is the reverse of the source's, so the node
  // after the last one taken is the last one kept before it in the source.
  garde c;
  ens tete = nullptr;
  source([&](std::uint16_t v) {
    if (!vus.tient(v)) {
      c.s = ins(c.s, v);
    } else if (retire && v == dernier) {
      tete = c.s;
    }
  });
  const ens r = c.lacher();
  return tete != nullptr ? tete : r;
}

// Returns: the same ring as retrancher, by removing the nodes one by one;
// for a ring that holds a value twice, where which node goes depends on
// where every earlier removal left the head.
ens retrancher_un_a_un(const maillon* a, const maillon* b) {
  garde c(copie(a));
  parcourir(b, [&c](const maillon* n) { c.s = supp(c.s, n->val); });
  return c.lacher();
}

}  // namespace

ens unio(const maillon* a, const maillon* b) {
  carte& tenus = cartes[0];
  const effacement e(tenus, a, b);
  marquer(tenus, a);
  garde c(copie(a));
  parcourir(b, [&](const maillon* n) {
    if (tenus.marquer(n->val)) c.s = ins(c.s, n->val);
  });
  return c.lacher();
}

ens inter(const maillon* a, const maillon* b) {
  carte& dans_b = cartes[0];
  const effacement e(dans_b, b);
  marquer(dans_b, b);
  garde c;
  parcourir(a, [&](const maillon* n) {
    if (dans_b.tient(n->val)) c.s = ins(c.s, n->val);
  });
  return c.lacher();
}

ens diff(const maillon* a, const maillon* b) {
  carte& dans_a = cartes[0];
  carte& vus = cartes[1];
  const effacement e(dans_a, a);
  const effacement f(vus, b);
  if (!marquer(dans_a, a)) return retrancher_un_a_un(a, b);
  return retrancher([a](auto f) { parcourir(a, [&f](const maillon* n) { f(n->val); }); },
                    [&dans_a](std::uint16_t v) { return dans_a.tient(v); }, b, vus);
}

ens comp(const maillon* a) {
  carte& vus = cartes[0];
  const effacement e(vus, a);
  // The reference ring's forward order, without building it.
  return retrancher(
      [](auto f) {
        for (std::uint16_t v = 50; v >= 1; --v) f(v);
      },
      [](std::uint16_t v) { return v >= 1 && v <= 50; }, a, vus);
}

bool inclu(const maillon* a, const maillon* b) noexcept {
  carte& dans_a = cartes[0];
  const effacement e(dans_a, a);
  marquer(dans_a, a);
  return anneau::trouver(b, [&](const maillon* n) { return !dans_a.tient(n->val); }) == nullptr;
}

bool eg(const maillon* a, const maillon* b) noexcept {
  carte& dans_a = cartes[0];
  carte& dans_b = cartes[1];
  const effacement e(dans_a, a);
  const effacement f(dans_b, b);
  marquer(dans_a, a);
  marquer(dans_b, b);
  auto absent = [](const carte& c) { return [&c](const maillon* n) { return !c.tient(n->val); }; };
  return anneau::trouver(b, absent(dans_a)) == nullptr && anneau::trouver(a, absent(dans_b)) == nullptr;
}
