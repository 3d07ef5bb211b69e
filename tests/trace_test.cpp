// The trace of a traced build: replayed from the memory of the rings before
// an operation, its steps give memory as it is after, field for field, each
// write starting from the value memory held, and no node used once released.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ens_dch.h"
#include "ens_dch_trace.h"
#include "outils.h"

namespace {

using ens_dch::trace::champ;

struct pas {
  std::uintptr_t adresse;
  champ c;
  std::uintptr_t avant;
  std::uintptr_t apres;
};

std::vector<pas> pas_faits;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the hook's record

}  // namespace

extern "C" void ens_dch_trace(const maillon* n, int c, std::uintptr_t avant, std::uintptr_t apres) noexcept {
  pas_faits.push_back({ens_dch::trace::adresse(n), static_cast<champ>(c), avant, apres});
}

namespace {

// A node as memory holds it; a field not yet written is empty.
struct champs {
  std::optional<std::uintptr_t> prec, val, suiv;
};
using memoire = std::map<std::uintptr_t, champs>;

void lire_anneau(const maillon* s, memoire& m) {
  if (s == nullptr) return;
  const maillon* n = s;
  do {
    m[ens_dch::trace::adresse(n)] = {ens_dch::trace::adresse(n->prec), n->val, ens_dch::trace::adresse(n->suiv)};
    n = n->suiv;
  } while (n != s);
}

// Effects: applies the steps to m, checking that each write starts from what
// m holds and touches only a node alive.
void rejouer(const std::vector<pas>& etapes, memoire& m) {
  for (std::size_t i = 0; i < etapes.size(); ++i) {
    const pas& p = etapes[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (p.c == champ::cree) {
      ASSERT_FALSE(m.contains(p.adresse)) << "a node made twice";
      m[p.adresse] = {};
      continue;
    }
    ASSERT_TRUE(m.contains(p.adresse)) << "a step on a node that is not alive";
    if (p.c == champ::libere) {
      m.erase(p.adresse);
      continue;
    }
    std::optional<std::uintptr_t>& f =
        p.c == champ::prec ? m[p.adresse].prec : (p.c == champ::val ? m[p.adresse].val : m[p.adresse].suiv);
    EXPECT_EQ(f.value_or(0), p.avant) << "the value before the write";
    f = p.apres;
  }
}

// Requires: every ring in s is alive. Effects: checks that m holds each
// node of each ring of s with its fields as memory has them.
void comme_en_memoire(const memoire& m, const std::vector<const maillon*>& anneaux) {
  memoire vraie;
  for (const maillon* s : anneaux) lire_anneau(s, vraie);
  for (const auto& [adresse, f] : vraie) {
    ASSERT_TRUE(m.contains(adresse)) << "a node of a ring missing from the replay";
    EXPECT_EQ(m.at(adresse).prec, f.prec);
    EXPECT_EQ(m.at(adresse).val, f.val);
    EXPECT_EQ(m.at(adresse).suiv, f.suiv);
  }
}

struct cas_trace {
  const char* nom;
  std::vector<std::uint16_t> a;
  std::vector<std::uint16_t> b;
  // The operation, on a (which it may change or release) and b; returns the
  // rings alive after it, the result first.
  std::function<std::vector<ens>(ens&, ens)> operation;
};

void PrintTo(const cas_trace& c, std::ostream* os) { *os << c.nom; }

class Trace : public testing::TestWithParam<cas_trace> {};

TEST_P(Trace, LeRejeuDonneLaMemoireApres) {
  const cas_trace& c = GetParam();
  ens a = construire(c.a);
  const garde b(construire(c.b));
  memoire m;
  lire_anneau(a, m);
  lire_anneau(b.s, m);
  pas_faits.clear();
  std::vector<ens> vivants = c.operation(a, b.s);
  const std::vector<pas> etapes = pas_faits;
  rejouer(etapes, m);
  std::vector<const maillon*> tous(vivants.begin(), vivants.end());
  tous.push_back(b.s);
  comme_en_memoire(m, tous);
  std::size_t noeuds = 0;
  for (const maillon* s : tous) noeuds += avant(s).size();
  EXPECT_EQ(m.size(), noeuds) << "the replay keeps a node that no ring holds";
  for (const ens s : vivants) {
    EXPECT_TRUE(valide(s));
    detr(s);
  }
}

std::vector<ens> seul(ens s) { return {s}; }

INSTANTIATE_TEST_SUITE_P(
    Cas, Trace,
    testing::Values(cas_trace{"ins_dans_le_vide", {}, {}, [](ens& a, ens) { return seul(ins(a, 9)); }},
                    cas_trace{"ins_dans_un", {4}, {}, [](ens& a, ens) { return seul(ins(a, 9)); }},
                    cas_trace{"ins_dans_plusieurs", {1, 2, 3}, {}, [](ens& a, ens) { return seul(ins(a, 9)); }},
                    cas_trace{"supp_de_la_tete", {1, 2, 3}, {}, [](ens& a, ens) { return seul(supp(a, 3)); }},
                    cas_trace{"supp_d_un_autre", {1, 2, 3}, {}, [](ens& a, ens) { return seul(supp(a, 2)); }},
                    cas_trace{"supp_du_seul", {5}, {}, [](ens& a, ens) { return seul(supp(a, 5)); }},
                    cas_trace{"supp_d_un_absent", {1, 2}, {}, [](ens& a, ens) { return seul(supp(a, 7)); }},
                    cas_trace{"detr",
                              {1, 2, 3},
                              {},
                              [](ens& a, ens) {
                                detr(a);
                                return std::vector<ens>{};
                              }},
                    cas_trace{"ref",
                              {1},
                              {},
                              [](ens& a, ens) {
                                return std::vector<ens>{ref(), a};
                              }},
                    cas_trace{"unio",
                              {1, 2, 3},
                              {3, 4, 5},
                              [](ens& a, ens b) {
                                return std::vector<ens>{unio(a, b), a};
                              }},
                    cas_trace{"inter",
                              {1, 2, 3},
                              {3, 2, 9},
                              [](ens& a, ens b) {
                                return std::vector<ens>{inter(a, b), a};
                              }},
                    cas_trace{"diff_avec_doubles",
                              {1, 2, 1, 4, 2},
                              {2, 1, 2},
                              [](ens& a, ens b) {
                                return std::vector<ens>{diff(a, b), a};
                              }},
                    cas_trace{"comp",
                              {1, 2, 50},
                              {},
                              [](ens& a, ens) {
                                return std::vector<ens>{comp(a), a};
                              }},
                    cas_trace{"lirens",
                              {1},
                              {},
                              [](ens& a, ens) {
                                std::istringstream in("3 1 2 1 60 -1");
                                return std::vector<ens>{lirens(in), a};
                              }}),
    [](const testing::TestParamInfo<cas_trace>& i) { return std::string(i.param.nom); });

void memes_pas(const std::vector<pas>& attendus) {
  ASSERT_EQ(pas_faits.size(), attendus.size());
  for (std::size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_EQ(pas_faits[i].adresse, attendus[i].adresse) << i;
    EXPECT_EQ(pas_faits[i].c, attendus[i].c) << i;
    EXPECT_EQ(pas_faits[i].avant, attendus[i].avant) << i;
    EXPECT_EQ(pas_faits[i].apres, attendus[i].apres) << i;
  }
}

// The order in which ins makes and links its node, as a student reads it.
TEST(OrdreDesPas, InsFaitPuisLieSonMaillon) {
  const garde a(construire({1, 2}));
  const std::uintptr_t tete = ens_dch::trace::adresse(a.s);
  const std::uintptr_t avant_tete = ens_dch::trace::adresse(a.s->prec);
  pas_faits.clear();
  const std::uintptr_t n = ens_dch::trace::adresse(ins(a.s, 9));  // into a's ring, which a still owns
  memes_pas({
      {n, champ::cree, 0, 0},
      {n, champ::prec, 0, n},
      {n, champ::val, 0, 9},
      {n, champ::suiv, 0, n},
      {n, champ::suiv, n, tete},
      {n, champ::prec, n, avant_tete},
      {avant_tete, champ::suiv, tete, n},
      {tete, champ::prec, avant_tete, n},
  });
}

// And the order in which supp unlinks one: its successor's prec first.
TEST(OrdreDesPas, SuppDelieLeMaillonPuisLeLibere) {
  garde a(construire({1, 2, 3}));
  const maillon* r = a.s->suiv;  // holds 2
  const std::uintptr_t p = ens_dch::trace::adresse(r->prec);
  const std::uintptr_t n = ens_dch::trace::adresse(r);
  const std::uintptr_t q = ens_dch::trace::adresse(r->suiv);
  pas_faits.clear();
  a.s = supp(a.s, 2);
  memes_pas({
      {q, champ::prec, n, p},
      {p, champ::suiv, n, q},
      {n, champ::prec, p, n},
      {n, champ::suiv, q, n},
      {n, champ::libere, 0, 0},
  });
}

}  // namespace
