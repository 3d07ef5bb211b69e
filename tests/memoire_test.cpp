// Out-of-memory paths: the whole dialogue runs with the n-th allocation
// failing, for every n, and must report it with nothing left allocated. The
// library takes its nodes from the heap in lots of many: so that each node
// allocation fails in turn too, each run first fills the thread's lots but
// for k nodes, for every k, and the k + 1-th node then takes the heap. Each
// run has a thread of its own, so that the lots go back to the heap when the
// thread ends, before the count is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ens_dch.h"
#include "execution.h"
#include "outils.h"

namespace {

// While compte is set, allocations and releases are counted; while arme is
// also set, the allocation that would bring restantes below zero fails.
bool compte = false;
bool arme = false;
long restantes = 0;
long vivantes = 0;
long faites = 0;  // allocations, while compte is set

// An output that drops every byte and never allocates.
class neant : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

}  // namespace

void* operator new(std::size_t n) {
  if (arme && restantes-- == 0) throw std::bad_alloc();
  if (compte) {
    ++vivantes;
    ++faites;
  }
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

namespace {

void rendre(void* p) noexcept {
  if (compte && p != nullptr) --vivantes;
  std::free(p);
}

}  // namespace

void operator delete(void* p) noexcept { rendre(p); }

void operator delete(void* p, std::size_t /*taille*/) noexcept { rendre(p); }

namespace {

// Holds the thread's lots of nodes full but for libres nodes, so that the
// node allocation after that many takes the heap: the allocation that no
// lot can serve fails, and the nodes held before it are given back.
class lots_pleins {
 public:
  explicit lots_pleins(long libres) {
    tenus_.s = ins(tenus_.s, 0);  // the thread's first lot
    arme = true;
    for (bool plein = false; !plein;) {
      restantes = 0;
      try {
        tenus_.s = ins(tenus_.s, 0);
      } catch (const std::bad_alloc&) {
        plein = true;
      }
    }
    arme = false;
    for (long i = 0; i < libres; ++i) tenus_.s = supp(tenus_.s, 0);
    if (card(tenus_.s) == 0) std::abort();  // a lot smaller than libres
  }

 private:
  garde tenus_;
};

struct resultat {
  bilan fin;
  long vivantes;
  long appels;  // the allocations made, of a run that ran through
};

resultat derouler_avec_echec(const std::string& entree, long libres, long apres) {
  std::istringstream in(entree);
  neant sortie;
  std::ostream out(&sortie);
  bilan fin = bilan::termine;
  vivantes = 0;
  compte = true;
  std::thread([&] {
    const lots_pleins pleins(libres);
    restantes = apres;
    arme = true;
    fin = derouler(in, out);
    arme = false;
  }).join();
  compte = false;
  return {fin, vivantes, apres - restantes};
}

// Past this many nodes in use at once, the session takes no further lot.
constexpr long libres_session = 150;

TEST(Memoire, ChaqueAllocationQuiEchoueEstSignaleeSansFuite) {
  const std::string session =
      "a\n1 2 3 4 5 -1\nb\n70\ne\n4 60 7 8 -1\nf\n2 4 7 8 -1\ng\n8 4 2 -1\n"
      "i\nc\n3\nj\nk\nl\n1 2 -1\nm\n1 -1\nd\n4\nj\nh\na\n9 8 7";
  std::vector<long> appels;  // of the run that ran through, for each k
  long echecs = 0;
  for (long k = 0; k <= libres_session; k += k < 60 ? 1 : 30) {
    for (long n = 0;; ++n) {
      const resultat r = derouler_avec_echec(session, k, n);
      ASSERT_EQ(r.vivantes, 0) << k << " nodes left, allocation " << n;
      if (r.fin == bilan::termine) {
        appels.push_back(r.appels);
        break;
      }
      ASSERT_EQ(r.fin, bilan::memoire_epuisee) << k << " nodes left, allocation " << n;
      ++echecs;
    }
  }
  // With few nodes left, the session takes a lot; with the most, none.
  EXPECT_LT(appels.back(), appels.front());
  // Wherever its sets grow, the session fails: some sixty nodes in turn.
  EXPECT_GT(echecs, 60);
}

// Runs f in a thread of its own, counting what it allocates, so that the
// nodes kept for reuse are back in the heap before vivantes is read.
template <class F>
void compter(F f) {
  vivantes = 0;
  compte = true;
  std::thread(f).join();
  compte = false;
}

struct cas_operation {
  const char* nom;
  ens (*operation)(const maillon*, const maillon*);
  std::vector<std::uint16_t> a = {1, 2, 3, 4, 5, 60};
  std::vector<std::uint16_t> b = {6, 4, 2, 7};
};

void PrintTo(const cas_operation& c, std::ostream* os) { *os << c.nom; }

class Operation : public testing::TestWithParam<cas_operation> {};

// Past this many nodes, the operations below take no further lot.
constexpr long libres_operation = 60;

TEST_P(Operation, UneAllocationQuiEchoueNeLaisseRienEtNeChangeRien) {
  std::vector<long> appels;  // of the run that ran through, for each k
  long au_milieu = 0;        // failures with some nodes made
  for (long k = 0; k <= libres_operation; ++k) {
    for (long n = 0;; ++n) {
      bool leve = false;
      bool intacts = false;
      long faits = 0;
      compter([&] {
        const garde a(construire(GetParam().a));
        const garde b(construire(GetParam().b));
        const std::string a_avant = texte(a.s);
        const std::string b_avant = texte(b.s);
        const maillon* tete_a = a.s;
        const maillon* tete_b = b.s;
        const lots_pleins pleins(k);
        restantes = n;
        arme = true;
        try {
          const garde r(GetParam().operation(a.s, b.s));
        } catch (const std::bad_alloc&) {
          leve = true;
        }
        arme = false;
        faits = n - restantes;
        intacts = a.s == tete_a && b.s == tete_b && valide(a.s) && valide(b.s) && texte(a.s) == a_avant &&
                  texte(b.s) == b_avant;
      });
      ASSERT_TRUE(intacts) << k << " nodes left, allocation " << n;
      ASSERT_EQ(vivantes, 0) << k << " nodes left, allocation " << n;
      if (!leve) {
        appels.push_back(faits);
        break;
      }
      au_milieu += k > 0 ? 1 : 0;
    }
  }
  EXPECT_LT(appels.back(), appels.front());
  EXPECT_GT(au_milieu, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Operation,
    testing::Values(cas_operation{"unio", unio}, cas_operation{"inter", inter}, cas_operation{"diff", diff},
                    cas_operation{"diff_doublons", diff, {1, 2, 1, 4, 2, 60}, {6, 2, 1, 2}},
                    cas_operation{"diff_doublons_longs",
                                  diff,
                                  {1, 2, 1, 4, 2, 60, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
                                  {6, 2, 1, 2, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}},
                    cas_operation{"comp", [](const maillon* a, const maillon* /*b*/) { return comp(a); }},
                    cas_operation{"ref", [](const maillon* /*a*/, const maillon* /*b*/) { return ref(); }},
                    cas_operation{"lirens",
                                  [](const maillon* /*a*/, const maillon* /*b*/) {
                                    std::istringstream in("3 1 2 60 9 8 -1");
                                    return lirens(in);
                                  }}),
    [](const testing::TestParamInfo<cas_operation>& i) { return std::string(i.param.nom); });

struct cas_sur_place {
  const char* nom;
  ens (*sur_place)(ens, const maillon*);
  ens (*copie)(const maillon*, const maillon*);
  bool alloue;  // whether it makes nodes: only unio's, or diff's copy
  std::vector<std::uint16_t> a = {1, 2, 3, 4, 5, 60};
  std::vector<std::uint16_t> b = {6, 4, 2, 7};
};

void PrintTo(const cas_sur_place& c, std::ostream* os) { *os << c.nom; }

class SurPlace : public testing::TestWithParam<cas_sur_place> {};

// Taken over as a caller does, s = operation(s, b): a failure leaves s as it
// was and still owned, a success the very ring that the copying operation
// makes; either way nothing is left.
TEST_P(SurPlace, UneAllocationQuiEchoueLaisseLEnsembleAuxMainsDeLAppelant) {
  const cas_sur_place& c = GetParam();
  long echecs = 0;
  for (long k = 0; k <= libres_operation; ++k) {
    for (long n = 0;; ++n) {
      bool leve = false;
      bool attendu = false;
      compter([&] {
        garde a(construire(c.a));
        const garde b(construire(c.b));
        const std::string a_avant = texte(a.s);
        const maillon* tete_a = a.s;
        const garde copie(c.copie(a.s, b.s));
        const std::string voulu = texte(copie.s);
        const lots_pleins pleins(k);
        restantes = n;
        arme = true;
        try {
          a.s = c.sur_place(a.s, b.s);
        } catch (const std::bad_alloc&) {
          leve = true;
        }
        arme = false;
        attendu = valide(a.s) && (leve ? a.s == tete_a && texte(a.s) == a_avant : texte(a.s) == voulu);
      });
      ASSERT_TRUE(attendu) << k << " nodes left, allocation " << n;
      ASSERT_EQ(vivantes, 0) << k << " nodes left, allocation " << n;
      if (!leve) break;
      ++echecs;
    }
  }
  EXPECT_EQ(echecs > 0, c.alloue);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, SurPlace,
    testing::Values(cas_sur_place{"unio_sur", unio_sur, unio, true},
                    cas_sur_place{"inter_sur", inter_sur, inter, false},
                    cas_sur_place{"diff_sur", diff_sur, diff, false},
                    cas_sur_place{"diff_sur_doublons", diff_sur, diff, true, {1, 2, 1, 4, 2, 60}, {6, 2, 1, 2}}),
    [](const testing::TestParamInfo<cas_sur_place>& i) { return std::string(i.param.nom); });

TEST(Ins, UneAllocationQuiEchoueLaisseLEnsemble) {
  bool leve = false;
  bool intact = false;
  compter([&] {
    const garde s(construire({1, 2, 3}));
    const lots_pleins pleins(0);
    restantes = 0;
    arme = true;
    try {
      (void)ins(s.s, 4);
    } catch (const std::bad_alloc&) {
      leve = true;
    }
    arme = false;
    intact = texte(s.s) == "[ 1 2 3 ]\n" && valide(s.s);
  });
  EXPECT_TRUE(leve);
  EXPECT_TRUE(intact);
  EXPECT_EQ(vivantes, 0);
}

struct cas_lecture {
  long apres;  // the node allocations that succeed before the one that fails
  const char* reste;
};

class LectureInterrompue : public testing::TestWithParam<cas_lecture> {};

TEST_P(LectureInterrompue, LaisseLeFluxApresLeNombreNonInsere) {
  bool leve = false;
  std::string reste;
  reste.reserve(64);  // room for what is read back, which is then not counted
  compter([&] {
    std::istringstream in("3 1 60 2 -1 suite");
    const lots_pleins pleins(GetParam().apres);
    restantes = 0;
    arme = true;
    try {
      const garde s(lirens(in));
    } catch (const std::bad_alloc&) {
      leve = true;
    }
    arme = false;
    reste.assign(std::istreambuf_iterator<char>(in), {});
  });
  EXPECT_TRUE(leve);
  EXPECT_EQ(reste, GetParam().reste);
  EXPECT_EQ(vivantes, 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, LectureInterrompue,
                         testing::Values(cas_lecture{0, "1 60 2 -1 suite"}, cas_lecture{1, "60 2 -1 suite"},
                                         cas_lecture{2, "-1 suite"}));

// Moving owners: every node is released once, by whichever owner ends up
// holding it; the assigned owner releases what it held first.
TEST(Garde, LesDeplacementsNeLaissentRienEtNeLiberentRienDeuxFois) {
  compter([] {
    garde a(construire({1, 2, 3}));
    garde b(construire({4, 5}));
    a = std::move(b);  // releases 1, 2, 3
    garde c(std::move(a));
    garde vide;
    c = std::move(vide);  // releases 4, 5
    b = garde(construire({6}));
  });
  EXPECT_EQ(vivantes, 0);
}

// Nodes come from the heap by lots: a ring of 65,536 nodes takes a dozen
// allocations, and a thread that drops it keeps at most one small lot.
TEST(Lots, UnGrandAnneauPrendPeuDAllocationsEtLesRend) {
  long pendant = 0;
  long apres = 0;
  compter([&] {
    const long debut = vivantes;  // the thread's own
    garde s;
    for (long i = 0; i < 65536; ++i) s.s = ins(s.s, static_cast<std::uint16_t>(i));
    pendant = vivantes - debut;
    s.reset(nullptr);
    apres = vivantes - debut;
  });
  EXPECT_LE(pendant, 12);
  EXPECT_LE(apres, 1);
  EXPECT_EQ(vivantes, 0);
}

// While a thread holds large sets, the lot that an operation's result
// empties is kept for the next one: the same operation over and over takes
// no more lots than the first one did.
TEST(Lots, UneOperationRepeteeNeRetournePasAuTas) {
  long premiere = 0;
  long suivantes = 0;
  compter([&] {
    garde a;
    garde b;
    for (long i = 0; i < 65536; ++i) a.s = ins(a.s, static_cast<std::uint16_t>(i));
    for (long i = 0; i < 65536; ++i) b.s = ins(b.s, static_cast<std::uint16_t>(i + 32768));
    const long avant = faites;
    detr(unio(a.s, b.s));
    premiere = faites - avant;
    for (int i = 0; i < 10; ++i) detr(inter(a.s, b.s));
    suivantes = faites - avant - premiere;
  });
  EXPECT_LE(premiere, 2);
  EXPECT_EQ(suivantes, 0);
  EXPECT_EQ(vivantes, 0);
}

}  // namespace
