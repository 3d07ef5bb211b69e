// End-to-end: the checker on students' programs that try to hang it, to
// outlive it or to stop it, and on a report it cannot write.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "processus.h"
#include "restants.h"

namespace {

using namespace std::chrono_literals;

constexpr int accord = 0;
constexpr int difference = 1;
constexpr int refus = 2;

std::string marque(const char* nom) { return std::string("uens-hostile-") + nom + "-" + std::to_string(getpid()); }

std::vector<std::string> avec_memoire(std::vector<std::string> a) {
  // An instrumented checker reserves more address space than any limit allows.
  if (UENS_SOUS_ASAN != 0) a.insert(a.begin(), {"--memoire", "0"});
  return a;
}

struct cas_hostile {
  const char* nom;
  const char* mode;     // what hostiles.c does
  std::string verdict;  // the first line of the report, after the session's number
};

void PrintTo(const cas_hostile& c, std::ostream* os) { *os << c.nom; }

class Hostiles : public testing::TestWithParam<cas_hostile> {};

TEST_P(Hostiles, UnVerdictATempsEtRienNeReste) {
  const cas_hostile& c = GetParam();
  const std::string m = marque(c.nom);
  processus p(UENS_COMPARER,
              {.arguments = avec_memoire({"--sessions", "20", "--delai", "0.5", "--", HOSTILES, c.mode, m})});
  const int statut = p.terminer(120s);
  EXPECT_EQ(statut, difference) << p.sortie() << p.erreurs();
  EXPECT_NE(p.sortie().find("\nDifference a la session 1 : " + c.verdict + "\n"), std::string::npos) << p.sortie();
  EXPECT_EQ(restants(m), 0);
}

std::string nom_hostile(const testing::TestParamInfo<cas_hostile>& i) { return i.param.nom; }

INSTANTIATE_TEST_SUITE_P(
    Hostiles, Hostiles,
    testing::Values(cas_hostile{"quitte_son_groupe", "groupe", "le programme ne finit pas en 0,5 s ; il est arrete."},
                    // It ended at once: what holds its output open does not make it late.
                    cas_hostile{"enfant_dans_sa_session", "session",
                                "le programme ecrit autre chose que la reference."},
                    cas_hostile{"arrete_son_parent", "stoppe", "le programme ne finit pas en 0,5 s ; il est arrete."}),
    nom_hostile);

TEST(Hostiles, TueParSIGKILLIlNeLaisseRien) {
  const std::string m = marque("tue");
  // Killed outright, the checker cannot remove its sessions' folders: they go with this test's.
  const std::filesystem::path dossier = std::filesystem::path(testing::TempDir()) / m;
  std::filesystem::create_directories(dossier);
  const std::string tmp = "TMPDIR=" + dossier.string();
  const std::array<const char*, 2> env{tmp.c_str(), nullptr};
  processus p(UENS_COMPARER, {.environnement = env.data(),
                              .arguments = avec_memoire({"--delai", "30", "--", HOSTILES, "endormis", m})});
  // The checker, a program and its three children, in one session at least.
  bool prets = false;
  for (int i = 0; i < 500 && !prets; ++i) {
    prets = processus_marques(m) >= 5;
    if (!prets) std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(prets);
  // By its own id: a session's process between its start and its exec still
  // bears the checker's command line.
  ASSERT_EQ(kill(p.pid(), SIGKILL), 0);
  EXPECT_EQ(p.terminer(10s), -1);
  EXPECT_EQ(restants(m), 0);
  std::filesystem::remove_all(dossier);
}

// Returns: the first two processors that this thread may use, if it may use two.
std::optional<cpu_set_t> deux_processeurs() {
  cpu_set_t permis;
  CPU_ZERO(&permis);
  if (sched_getaffinity(0, sizeof permis, &permis) != 0) return std::nullopt;
  cpu_set_t deux;
  CPU_ZERO(&deux);
  int pris = 0;
  for (int c = 0; c < CPU_SETSIZE && pris < 2; ++c) {
    if (CPU_ISSET(c, &permis)) {
      CPU_SET(c, &deux);
      ++pris;
    }
  }
  if (pris < 2) return std::nullopt;
  return deux;
}

TEST(Hostiles, UnProgrammeLentSurDeuxProcesseursFinitATemps) {
  const std::optional<cpu_set_t> deux = deux_processeurs();
  if (!deux) GTEST_SKIP() << "fewer than two processors";
  cpu_set_t avant;
  ASSERT_EQ(sched_getaffinity(0, sizeof avant, &avant), 0);
  // The checker inherits the affinity of the thread that starts it.
  ASSERT_EQ(sched_setaffinity(0, sizeof *deux, &*deux), 0);
  processus p(UENS_COMPARER,
              {.arguments = avec_memoire({"--sessions", "12", "--", HOSTILES, "lent", ELEVE_JUSTE, marque("lent")})});
  sched_setaffinity(0, sizeof avant, &avant);
  const int statut = p.terminer(120s);
  EXPECT_EQ(statut, accord) << p.sortie() << p.erreurs();
  EXPECT_NE(p.sortie().find(", 2 a la fois.\n"), std::string::npos) << p.sortie();
}

TEST(Hostiles, UnRapportQuiNePeutEtreEcritTermineAvecLeStatutDeux) {
  for (const char* programme : {ELEVE_JUSTE, ELEVE_COMPTE}) {
    processus p(UENS_COMPARER,
                {.sortie_vers = "/dev/full", .arguments = avec_memoire({"--sessions", "5", "--", programme})});
    EXPECT_EQ(p.terminer(60s), refus) << programme;
    EXPECT_EQ(p.erreurs(), "uens-comparer: erreur d'ecriture sur la sortie standard\n") << programme;
  }
}

TEST(Hostiles, UneSortieFermeeTermineAvecLeStatutDeux) {
  processus p("/bin/sh", {.arguments = {"-c", R"(exec "$0" --sessions 2 -- "$1" >&-)", UENS_COMPARER, ELEVE_JUSTE}});
  EXPECT_EQ(p.terminer(60s), refus);
  EXPECT_EQ(p.erreurs(), "uens-comparer: la sortie standard est fermee : le rapport ne peut etre ecrit\n");
}

}  // namespace
