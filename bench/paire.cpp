// Times the two-ring operations on a few cases, for a paired comparison of
// two builds of the library: the same source linked with each.
//   ens_dch_paire
// Prints one line per case, its name and the time of one call in
// nanoseconds, the best of a few rounds; each time includes the release of
// the result.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "ens_dch.h"

namespace {

// Returns: a ring of n values, from premier on, modulo 65,536.
ens anneau(std::int64_t n, std::int64_t premier = 0) {
  garde s;
  for (std::int64_t i = 0; i < n; ++i) s.s = ins(s.s, static_cast<std::uint16_t>(premier + i));
  return s.lacher();
}

// Two rings of n values overlapping by half (at 65,536 both hold every value).
struct moities {
  explicit moities(std::int64_t n) : a(anneau(n)), b(anneau(n, n / 2)) {}
  garde a;
  garde b;
};

// Two rings that differ at the first value that a walk of b tests: b's head
// is missing from a, and a holds one value twice at 65,536.
struct ecart {
  explicit ecart(std::int64_t n) : b(anneau(n - 1)) {
    for (std::int64_t i = 0; i < n; ++i) a.s = ins(a.s, static_cast<std::uint16_t>(i % 65535));
    b.s = ins(b.s, 65535);
  }
  garde a;
  garde b;
};

using horloge = std::chrono::steady_clock;

// Returns: the best time of one call of f over a few rounds, in nanoseconds,
// each round as many calls as take about a few milliseconds.
template <class F>
double chronometrer(F f) {
  std::int64_t fois = 1;
  for (;;) {
    const auto debut = horloge::now();
    for (std::int64_t i = 0; i < fois; ++i) f();
    if (horloge::now() - debut > std::chrono::milliseconds(5)) break;
    fois *= 2;
  }
  double meilleur = 1e300;
  for (int tour = 0; tour < 7; ++tour) {
    const auto debut = horloge::now();
    for (std::int64_t i = 0; i < fois; ++i) f();
    const std::chrono::duration<double, std::nano> duree = horloge::now() - debut;
    meilleur = std::min(meilleur, duree.count() / static_cast<double>(fois));
  }
  return meilleur;
}

template <class Cas>
void algebre(const char* nom, std::int64_t n) {
  const Cas c(n);
  std::printf("unio%s/%lld %.1f\n", nom, static_cast<long long>(n), chronometrer([&] { detr(unio(c.a.s, c.b.s)); }));
  std::printf("inter%s/%lld %.1f\n", nom, static_cast<long long>(n), chronometrer([&] { detr(inter(c.a.s, c.b.s)); }));
  std::printf("diff%s/%lld %.1f\n", nom, static_cast<long long>(n), chronometrer([&] { detr(diff(c.a.s, c.b.s)); }));
}

void comparaisons(std::int64_t n) {
  const ecart c(n);
  volatile bool r = false;
  std::printf("inclu_ecart/%lld %.1f\n", static_cast<long long>(n), chronometrer([&] { r = inclu(c.a.s, c.b.s); }));
  std::printf("eg_ecart/%lld %.1f\n", static_cast<long long>(n), chronometrer([&] { r = eg(c.a.s, c.b.s); }));
}

void insertion() {
  garde s(anneau(50));
  std::printf("ins_supp/50 %.1f\n", chronometrer([&] { s.s = supp(ins(s.s, 65535), 65535); }));
}

}  // namespace

int main() {
  for (const std::int64_t n : {65536, 50}) algebre<moities>("", n);
  for (const std::int64_t n : {65536, 50}) algebre<ecart>("_ecart", n);
  for (const std::int64_t n : {65536, 50}) comparaisons(n);
  insertion();
  return 0;
}
