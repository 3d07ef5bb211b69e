// End-to-end: the checker on students' programs that try to hang it, to
// outlive it or to stop it, and on a report it cannot write.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Returns: the pid of pid's parent, or -1 once it is gone.
pid_t parent_de(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(f, stat);
  // "pid (name) state ppid ...": the name ends at the last ')'.
  const std::size_t fin_nom = stat.rfind(')');
  if (fin_nom == std::string::npos || fin_nom + 4 >= stat.size()) return -1;
  return static_cast<pid_t>(std::atoi(stat.c_str() + fin_nom + 4));
}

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
  int tues = 0;
  for (const auto& [pid, ligne] : marques(m)) {
    // Its child between clone and exec shows its command line too, but has it for parent.
    if (ligne.starts_with(std::string(UENS_COMPARER) + '\0') && parent_de(pid) == getpid() && kill(pid, SIGKILL) == 0) {
      ++tues;
    }
  }
  ASSERT_EQ(tues, 1);
  EXPECT_EQ(p.terminer(10s), -1);
  EXPECT_EQ(restants(m), 0);
  // Killed outright, it leaves its thread's folder; the next start removes it.
  EXPECT_FALSE(std::filesystem::is_empty(dossier));
  processus suivant(UENS_COMPARER,
                    {.environnement = env.data(), .arguments = avec_memoire({"--sessions", "1", "--", ELEVE_JUSTE})});
  EXPECT_EQ(suivant.terminer(60s), accord) << suivant.sortie() << suivant.erreurs();
  EXPECT_TRUE(std::filesystem::is_empty(dossier));
  std::filesystem::remove_all(dossier);
}

// Returns: the report of the checker on a program that fills its memory
// without reading, in a user namespace of the test's own where the kernel's
// count of user namespaces is compte, which the script may leave as it is.
std::string rapport_sur_un_remplissage(const char* compte) {
  const std::string script =
      std::string("[ -z ") + compte + " ] || echo " + compte + R"( >/proc/sys/user/max_user_namespaces && exec "$@")";
  processus p("/usr/bin/unshare", {.arguments = {"-Ur", "/bin/sh", "-c", script, "sh", UENS_COMPARER, "--sessions",
                                                 "40", "--jobs", "12", "--memoire", "32", "--", HOSTILES, "remplit"}});
  EXPECT_EQ(p.terminer(120s), difference) << p.sortie() << p.erreurs();
  return p.sortie();
}

// Too few namespaces for all its threads at once, the checker waits for its
// own to end rather than run the rest of the check without them.
TEST(Hostiles, QuiRemplitLaMemoireALeMemeRapportQuandLesEspacesManquent) {
  // Unbounded, the program would fill the machine's memory.
  if (UENS_SOUS_ASAN != 0) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  processus essai("/usr/bin/unshare", {.arguments = {"-Ur", "/bin/true"}});
  if (essai.terminer(10s) != 0) GTEST_SKIP() << "no user namespace of the test's own";
  const std::string attendu = rapport_sur_un_remplissage("");
  EXPECT_NE(attendu.find("\nEntree la plus courte trouvee, en 1 essai : 0 ligne, 0 octet\n"), std::string::npos)
      << attendu;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rapport_sur_un_remplissage("4"), attendu);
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
