// Allocations that fail at every point of a thread's first call into the
// library and of the program's start-up, once or from then on: a C++ caller
// catches std::bad_alloc and the program says that memory ran out; neither
// aborts.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "processus.h"

namespace {

using namespace std::chrono_literals;

struct cas_premier_appel {
  const char* cas;
  const char* mode;  // une or toujours
  bool absorbe;      // whether some failure only costs the thread its recycled nodes
};

void PrintTo(const cas_premier_appel& c, std::ostream* os) { *os << c.cas << ' ' << c.mode; }

// Runs programme once for each allocation n of the case that its input
// names (ligne, then n), that allocation failing, until the failure is no
// longer reached: each failure reached is thrown as bad_alloc or, where
// absorbe allows it, absorbed, and none aborts.
void chaque_allocation(const char* programme, const std::string& ligne, bool absorbe) {
  int leves = 0;
  int absorbes = 0;
  for (long n = 0;; ++n) {
    processus p(programme);
    p.ecrire(ligne + " " + std::to_string(n) + "\n");
    ASSERT_EQ(p.terminer(10s), 0) << "allocation " << n << ": " << p.erreurs();
    if (p.sortie() == "ok non_atteint\n") break;
    if (p.sortie() == "ok atteint\n") {
      ++absorbes;
      continue;
    }
    ASSERT_EQ(p.sortie(), "leve atteint\n") << "allocation " << n;
    ++leves;
  }
  EXPECT_GT(leves, 0);
  EXPECT_EQ(absorbes > 0, absorbe);
}

class PremierAppel : public testing::TestWithParam<cas_premier_appel> {};

TEST_P(PremierAppel, LeveBadAllocSansAvorter) {
  const cas_premier_appel& c = GetParam();
  chaque_allocation(PREMIER_APPEL, std::string(c.cas) + " " + c.mode, c.absorbe);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, PremierAppel,
    testing::Values(cas_premier_appel{"principal", "une", false}, cas_premier_appel{"principal", "toujours", false},
                    cas_premier_appel{"fil", "une", false}, cas_premier_appel{"fil", "toujours", false},
                    cas_premier_appel{"cles_prises", "une", true}, cas_premier_appel{"cles_prises", "toujours", false},
                    cas_premier_appel{"sorties_prises", "une", true},
                    cas_premier_appel{"sorties_prises", "toujours", false}),
    [](const testing::TestParamInfo<cas_premier_appel>& i) { return std::string(i.param.cas) + "_" + i.param.mode; });

// The same with the library loaded by dlopen, whose thread storage the C
// library would allocate at a thread's first access, aborting on failure. A
// single failure of the thread's maps is absorbed: the operation makes its
// own.
class Module : public testing::TestWithParam<cas_premier_appel> {};

TEST_P(Module, LeveBadAllocSansAvorter) {
  const cas_premier_appel& c = GetParam();
  chaque_allocation(MODULE, std::string(ENS_DCH_MODULE) + "\n" + c.mode, c.absorbe);
}

INSTANTIATE_TEST_SUITE_P(Cas, Module,
                         testing::Values(cas_premier_appel{"module", "une", true},
                                         cas_premier_appel{"module", "toujours", false}),
                         [](const testing::TestParamInfo<cas_premier_appel>& i) { return std::string(i.param.mode); });

struct lancement {
  int statut;
  std::string sortie;
  std::string erreurs;
};

lancement lancer(const std::string& entree, const std::string& reglage) {
  const std::string precharge = std::string("LD_PRELOAD=") + ECHEC_MALLOC_SO;
  const std::string echec = "ECHEC_MALLOC=" + reglage;
  const std::array<const char*, 3> environnement{precharge.c_str(), echec.c_str(), nullptr};
  processus p(UENS, {.environnement = environnement.data()});
  p.ecrire(entree);
  const int statut = p.terminer(10s);
  return {statut, p.sortie(), p.erreurs()};
}

class Demarrage : public testing::TestWithParam<const char*> {};

TEST_P(Demarrage, ChaqueAllocationQuiEchoueDitQueLaMemoireManque) {
#if UENS_STATIQUE
  GTEST_SKIP() << "a static program loads no library before its own";
#endif
  const std::string entree = "i\nb\n70\nj\nk\nq\n";
  const lancement complet = lancer(entree, "compter");
  ASSERT_EQ(complet.statut, 0);
  const long appels = std::stol(complet.erreurs);
  ASSERT_GT(appels, 0);
  int manques = 0;
  for (long n = 0; n < appels; ++n) {
    const lancement l = lancer(entree, std::string(GetParam()) + ":" + std::to_string(n));
    if (l.statut == 0) {
      ASSERT_EQ(l.sortie, complet.sortie) << "allocation " << n;
      ASSERT_EQ(l.erreurs, "") << "allocation " << n;
      continue;
    }
    ASSERT_EQ(l.statut, 1) << "allocation " << n << ": " << l.erreurs;
    ASSERT_EQ(l.erreurs, "uens: memoire insuffisante\n") << "allocation " << n;
    ASSERT_TRUE(complet.sortie.starts_with(l.sortie)) << "allocation " << n;
    ++manques;
  }
  EXPECT_GT(manques, 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, Demarrage, testing::Values("une", "toujours"));

}  // namespace
