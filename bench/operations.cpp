// The cost of each set operation against the size of its rings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <streambuf>

#include "ens_dch.h"
#include "simple.h"

namespace {

// Returns: a ring of n distinct values, from premier on.
ens anneau(std::int64_t n, std::int64_t premier = 0) {
  garde s;
  for (std::int64_t i = 0; i < n; ++i) s.s = ins(s.s, static_cast<std::uint16_t>(premier + i));
  return s.lacher();
}

// An output that drops every byte.
class neant : public std::streambuf {
 protected:
  std::streamsize xsputn(const char* /*octets*/, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void finir(benchmark::State& etat) { etat.SetComplexityN(etat.range(0)); }

void bm_ins(benchmark::State& etat) {
  garde s(anneau(etat.range(0)));
  for (auto _ : etat) {
    s.s = ins(s.s, 65535);
    s.s = supp(s.s, 65535);  // found at the head at once
  }
  finir(etat);
}

void bm_supp_tete(benchmark::State& etat) {
  garde s(anneau(etat.range(0)));
  for (auto _ : etat) {
    const std::uint16_t v = s.s->val;
    s.s = ins(supp(s.s, v), v);
  }
  finir(etat);
}

void bm_supp_dernier(benchmark::State& etat) {
  garde s(anneau(etat.range(0)));
  for (auto _ : etat) {
    const std::uint16_t v = s.s->prec->val;  // found after every other node
    s.s = ins(supp(s.s, v), v);
  }
  finir(etat);
}

void bm_app_absent(benchmark::State& etat) {
  const garde s(anneau(etat.range(0)));
  for (auto _ : etat) benchmark::DoNotOptimize(app(s.s, 65535));
  finir(etat);
}

void bm_card(benchmark::State& etat) {
  const garde s(anneau(etat.range(0)));
  for (auto _ : etat) benchmark::DoNotOptimize(card(s.s));
  finir(etat);
}

void bm_aff(benchmark::State& etat) {
  const garde s(anneau(etat.range(0)));
  neant rien;
  std::ostream out(&rien);
  for (auto _ : etat) aff(s.s, out);
  finir(etat);
}

void bm_comp(benchmark::State& etat) {
  const garde s(anneau(etat.range(0)));
  for (auto _ : etat) detr(comp(s.s));
  finir(etat);
}

// A walk that sums the values: through a view, and by the links as the
// library walks them.
template <class Vue>
void bm_vue(benchmark::State& etat) {
  const garde s(anneau(etat.range(0)));
  for (auto _ : etat) {
    unsigned somme = 0;
    for (const std::uint16_t v : Vue(s.s)) somme += v;
    benchmark::DoNotOptimize(somme);
  }
  finir(etat);
}

void bm_liens(benchmark::State& etat) {
  const garde s(anneau(etat.range(0)));
  for (auto _ : etat) {
    unsigned somme = 0;
    const maillon* n = s.s;
    do {
      somme += n->val;
      n = n->suiv;
    } while (n != s.s);
    benchmark::DoNotOptimize(somme);
  }
  finir(etat);
}

// The two-set operations take a and b of the same size, overlapping by half
// (at 65,536 both hold every value).
template <ens (*operation)(const maillon*, const maillon*)>
void bm_algebre(benchmark::State& etat) {
  const garde a(anneau(etat.range(0)));
  const garde b(anneau(etat.range(0), etat.range(0) / 2));
  for (auto _ : etat) detr(operation(a.s, b.s));
  finir(etat);
}

// Equal sets, so that every membership test succeeds and nothing stops early.
template <bool (*comparaison)(const maillon*, const maillon*)>
void bm_comparaison(benchmark::State& etat) {
  const garde a(anneau(etat.range(0)));
  const garde b(anneau(etat.range(0)));
  for (auto _ : etat) benchmark::DoNotOptimize(comparaison(a.s, b.s));
  finir(etat);
}

// diff of a ring that holds each of its values twice, so that which node
// each removal takes depends on the head, by a ring of as many distinct
// values overlapping it by half.
template <ens (*operation)(const maillon*, const maillon*)>
void bm_doublons(benchmark::State& etat) {
  const std::int64_t n = etat.range(0);
  garde a;
  for (std::int64_t i = 0; i < n; ++i) a.s = ins(a.s, static_cast<std::uint16_t>(i % (n / 2) * 2));
  const garde b(anneau(n, n / 2));
  for (auto _ : etat) detr(operation(a.s, b.s));
  finir(etat);
}

// Sets that differ at the first value tested, the head of b: the walk of a
// that finds it missing is all that the plain algorithm does. At 65,536
// nodes a holds one value twice, so that one is missing.
template <bool (*comparaison)(const maillon*, const maillon*)>
void bm_ecart(benchmark::State& etat) {
  const std::int64_t n = etat.range(0);
  garde a;
  for (std::int64_t i = 0; i < n; ++i) a.s = ins(a.s, static_cast<std::uint16_t>(i % 65535));
  garde b(anneau(n - 1));
  b.s = ins(b.s, 65535);
  for (auto _ : etat) benchmark::DoNotOptimize(comparaison(a.s, b.s));
  finir(etat);
}

// A set replaced by its union with a few values that it lacks, then by its
// difference with them, as a session's e and g replace the current set: by
// the operations that copy it, or by those made of its own nodes.
template <bool sur_place>
void bm_remplacer(benchmark::State& etat) {
  garde a(anneau(etat.range(0)));
  const garde b(anneau(8, 65536 - 8));
  for (auto _ : etat) {
    if constexpr (sur_place) {
      a.s = unio_sur(a.s, b.s);
      a.s = diff_sur(a.s, b.s);
    } else {
      a.reset(unio(a.s, b.s));
      a.reset(diff(a.s, b.s));
    }
  }
  finir(etat);
}

#define TAILLES_UN Arg(10)->Arg(50)->Arg(1000)->Arg(65535)->Complexity()
#define TAILLES_DEUX Arg(10)->Arg(50)->Arg(1000)->Arg(4000)->Arg(65536)->Complexity()

BENCHMARK(bm_ins)->TAILLES_UN;
BENCHMARK(bm_supp_tete)->TAILLES_UN;
BENCHMARK(bm_supp_dernier)->TAILLES_UN;
BENCHMARK(bm_app_absent)->TAILLES_UN;
BENCHMARK(bm_card)->TAILLES_UN;
BENCHMARK(bm_aff)->TAILLES_UN;
BENCHMARK(bm_comp)->TAILLES_UN;
BENCHMARK(bm_vue<ens_dch::avant>)->Name("bm_vue_avant")->TAILLES_UN;
BENCHMARK(bm_vue<ens_dch::affichage>)->Name("bm_vue_affichage")->TAILLES_UN;
BENCHMARK(bm_liens)->TAILLES_UN;
BENCHMARK(bm_algebre<unio>)->Name("bm_unio")->TAILLES_DEUX;
BENCHMARK(bm_algebre<inter>)->Name("bm_inter")->TAILLES_DEUX;
BENCHMARK(bm_algebre<diff>)->Name("bm_diff")->TAILLES_DEUX;
BENCHMARK(bm_comparaison<inclu>)->Name("bm_inclu")->TAILLES_DEUX;
BENCHMARK(bm_comparaison<eg>)->Name("bm_eg")->TAILLES_DEUX;
BENCHMARK(bm_doublons<diff>)->Name("bm_diff_doublons")->TAILLES_DEUX;
BENCHMARK(bm_ecart<inclu>)->Name("bm_inclu_ecart")->TAILLES_DEUX;
BENCHMARK(bm_ecart<eg>)->Name("bm_eg_ecart")->TAILLES_DEUX;
BENCHMARK(bm_remplacer<false>)->Name("bm_remplacer_copie")->Arg(50)->Arg(1000)->Arg(4000)->Arg(65000)->Complexity();
BENCHMARK(bm_remplacer<true>)->Name("bm_remplacer_sur_place")->Arg(50)->Arg(1000)->Arg(4000)->Arg(65000)->Complexity();
// The plain algorithm, one membership walk for each value, beside them.
BENCHMARK(bm_algebre<simple::unio>)->Name("bm_unio_simple")->TAILLES_DEUX;
BENCHMARK(bm_algebre<simple::inter>)->Name("bm_inter_simple")->TAILLES_DEUX;
BENCHMARK(bm_algebre<simple::diff>)->Name("bm_diff_simple")->TAILLES_DEUX;
BENCHMARK(bm_comparaison<simple::inclu>)->Name("bm_inclu_simple")->TAILLES_DEUX;
BENCHMARK(bm_comparaison<simple::eg>)->Name("bm_eg_simple")->TAILLES_DEUX;
BENCHMARK(bm_doublons<simple::diff>)->Name("bm_diff_doublons_simple")->TAILLES_DEUX;
BENCHMARK(bm_ecart<simple::inclu>)->Name("bm_inclu_ecart_simple")->TAILLES_DEUX;
BENCHMARK(bm_ecart<simple::eg>)->Name("bm_eg_ecart_simple")->TAILLES_DEUX;

}  // namespace
