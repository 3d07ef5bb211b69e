// A child run on one session: what it writes and how it ends, within its
// limits, on programs of the system whose behaviour is known.
#include "enfant.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fichiers.h"
#include "restants.h"

namespace {

using namespace std::chrono_literals;
using horloge = std::chrono::steady_clock;

// The first word is both the name to look up and argv[0]. The path is taken before the move, since
// mots is empty or unspecified afterwards. The word must name a program that the lookup finds,
// because the optional is dereferenced without a test.
programme commande(std::vector<std::string> mots) {
  const std::string chemin = *trouver_programme(mots.front());
  return {.chemin = chemin, .arguments = std::move(mots)};
}

programme sh(const std::string& script) { return commande({"sh", "-c", script}); }

// 1048576 bytes, more than a Linux pipe holds by default, so writing it all blocks unless the
// child reads. The table gives it to a child that reads everything, one that reads five bytes and
// one that reads nothing.
const std::string mega(std::size_t{1} << 20U, 'x');

// One row of the table: nom becomes the end of the test's name, so it must be unique and hold only
// letters, digits and underscores, as googletest requires.
struct cas {
  const char* nom;
  programme p;
  std::string entree;
  limites l;
  issue attendu;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of cas;
// otherwise a failure would show the struct as raw bytes.
void PrintTo(const cas& c, std::ostream* os) { *os << c.nom; }

class Executer : public testing::TestWithParam<cas> {};

TEST_P(Executer, SortieEtFin) {
  const cas& c = GetParam();
  const auto debut = horloge::now();
  const issue i = executer(c.p, c.entree, c.l);
  EXPECT_EQ(i.sortie, c.attendu.sortie);
  EXPECT_EQ(i.f, c.attendu.f);
  // What code holds depends on f: the exit status for fin::statut, the signal's number for
  // fin::signal, and 0 for fin::delai.
  EXPECT_EQ(i.code, c.attendu.code);
  // Stopped at its limit, not long after; and nothing that it left waits.
  EXPECT_LT(horloge::now() - debut, c.l.delai + 2s);
}

std::string nom(const testing::TestParamInfo<cas>& i) { return i.param.nom; }

// For children that must be stopped: 300 ms keeps those tests short, and a normal end is never
// expected under it.
const limites courtes{.delai = 300ms, .sortie_max = std::size_t{1} << 21U, .memoire = 64ULL << 20U};
// For children that end by themselves: 20 s leaves room for a slow machine, yet is well under the
// 60 s sleeps, so waiting for one of those would show as a failure. The output limit, 2097152
// bytes, is above the 400000 that cat returns.
const limites longues{.delai = 20s, .sortie_max = std::size_t{1} << 21U, .memoire = 64ULL << 20U};

std::string repete(const std::string& t, std::size_t n) {
  std::string r;
  for (std::size_t i = 0; i < n; ++i) r += t;
  return r;
}

// Some expected values derive from the limits of their row. In "limites", 64ULL << 20U is 67108864
// bytes, which ulimit -v prints in units of 1024 as 65536; the next two lines are the core size,
// 0, and the processor seconds, 3 for a delay of 1500 ms. A memoire of 0 means no limit, hence
// "unlimited". In "ferme_sa_sortie", the end of the output must not be taken for the end of the
// program: it still runs until its delay.
INSTANTIATE_TEST_SUITE_P(
    Enfant, Executer,
    testing::Values(
        // More than either pipe holds, both ways at once.
        cas{"cat",
            commande({"cat"}),
            repete("abc\n", 100000),
            longues,
            {.sortie = repete("abc\n", 100000), .f = fin::statut, .code = 0}},
        cas{"statut", sh("exit 3"), "", longues, {.sortie = "", .f = fin::statut, .code = 3}},
        // A real fault: the first process of a namespace, as init, does not
        // receive the signals that it sends itself without handling them.
        cas{"signal",
            sh("ulimit -s 256; f() { f; }; f"),
            "",
            longues,
            {.sortie = "", .f = fin::signal, .code = SIGSEGV}},
        cas{"signal_envoye_hors_espaces",
            sh("kill -SEGV $$"),
            "",
            {.delai = 20s, .sortie_max = 100, .memoire = 64ULL << 20U, .i = isolement::groupe},
            {.sortie = "", .f = fin::signal, .code = SIGSEGV}},
        cas{"erreurs_jetees",
            sh("echo err >&2; echo out"),
            "",
            longues,
            {.sortie = "out\n", .f = fin::statut, .code = 0}},
        cas{"lit_tout",
            sh("cat >/dev/null; echo fini"),
            mega,
            longues,
            {.sortie = "fini\n", .f = fin::statut, .code = 0}},
        cas{"lit_un_peu",
            commande({"head", "-c", "5"}),
            mega,
            longues,
            {.sortie = "xxxxx", .f = fin::statut, .code = 0}},
        cas{"ne_lit_rien", commande({"sleep", "60"}), mega, courtes, {.sortie = "", .f = fin::delai, .code = 0}},
        cas{"boucle", sh("while :; do :; done"), "", courtes, {.sortie = "", .f = fin::delai, .code = 0}},
        cas{"ferme_sa_sortie", sh("exec >&-; sleep 60"), "", courtes, {.sortie = "", .f = fin::delai, .code = 0}},
        // What it left running holds its output open, and is killed.
        cas{"laisse_un_enfant", sh("sleep 60 & echo x"), "", longues, {.sortie = "x\n", .f = fin::statut, .code = 0}},
        cas{"limites",
            sh("ulimit -v; ulimit -c; ulimit -t"),
            "",
            {.delai = 1500ms, .sortie_max = 100, .memoire = 64ULL << 20U},
            {.sortie = "65536\n0\n3\n", .f = fin::statut, .code = 0}},
        cas{"sans_limite_de_memoire",
            sh("ulimit -v"),
            "",
            {.delai = 20s, .sortie_max = 100, .memoire = 0},
            {.sortie = "unlimited\n", .f = fin::statut, .code = 0}}),
    nom);

// After sh -c and its script, the next word becomes $0 and the one after it $1, so the output
// shows that the arguments arrive whole and in order.
TEST(Enfant, ArgumentsTransmis) {
  const issue i = executer(commande({"sh", "-c", "echo \"$0 $1\"", "zero", "un"}), "", longues);
  EXPECT_EQ(i.sortie, "zero un\n");
}

TEST(Enfant, EcritSansFin) {
  const limites l{.delai = 20s, .sortie_max = 100000, .memoire = 64ULL << 20U};
  const issue i = executer(commande({"yes"}), "", l);
  EXPECT_EQ(i.f, fin::trop_long);
  // The overrun is noticed once more than the maximum has been read, and what was read is kept:
  // here the size must lie between 100001 and 165536 bytes.
  EXPECT_GT(i.sortie.size(), l.sortie_max);
  EXPECT_LE(i.sortie.size(), l.sortie_max + 65536);
  EXPECT_EQ(i.sortie.substr(0, 4), "y\ny\n");
}

// erreur is only a part of the expected message, so the text around it may change freely.
struct cas_impossible {
  const char* nom;
  programme p;
  const char* erreur;
};

void PrintTo(const cas_impossible& c, std::ostream* os) { *os << c.nom; }

class Impossible : public testing::TestWithParam<cas_impossible> {};

TEST_P(Impossible, NePeutEtreLance) {
  try {
    (void)executer(GetParam().p, "k\n", longues);
    // Reached only if executer returns: a program that cannot be started must be reported by the
    // exception, not by an issue.
    ADD_FAILURE() << "started";
  } catch (const lancement_impossible& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().erreur), std::string::npos) << e.what();
  }
}

std::string nom_impossible(const testing::TestParamInfo<cas_impossible>& i) { return i.param.nom; }

// Three ways for exec to fail: no such file, a file without execute permission (0644), and an
// executable one (0755) whose content is no known format.
INSTANTIATE_TEST_SUITE_P(
    Enfant, Impossible,
    testing::Values(cas_impossible{"inexistant",
                                   {.chemin = "/inexistant/tp", .arguments = {"tp"}},
                                   "/inexistant/tp: No such file or directory"},
                    cas_impossible{"pas_executable",
                                   {.chemin = fichier("enfant_texte", "k\n", 0644), .arguments = {"texte"}},
                                   "Permission denied"},
                    cas_impossible{"pas_un_programme",
                                   {.chemin = fichier("enfant_charabia", "k\n", 0755), .arguments = {"charabia"}},
                                   "Exec format error"}),
    nom_impossible);

TEST(Enfant, TrouverProgramme) {
  const std::optional<std::string> s = trouver_programme("sh");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->ends_with("/sh"));
  EXPECT_EQ(trouver_programme("/bin/sh"), "/bin/sh");
  EXPECT_EQ(trouver_programme("./inexistant"), std::nullopt);
  EXPECT_EQ(trouver_programme("inexistant-de-tout-chemin"), std::nullopt);
  EXPECT_EQ(trouver_programme(""), std::nullopt);
  // Existing is not enough: a file of mode 0644 is not a program, even when named by its full
  // path.
  EXPECT_EQ(trouver_programme(fichier("enfant_lecture_seule", "", 0644)), std::nullopt);
}

class SansReseau : public testing::TestWithParam<isolement> {};

TEST_P(SansReseau, PasDeSocket) {
  // HOSTILES appears twice because the first argument is argv[0]; the mode must land in argv[1].
  const issue i = executer({.chemin = HOSTILES, .arguments = {HOSTILES, "reseau"}}, "",
                           {.delai = 20s, .sortie_max = 100, .memoire = 64ULL << 20U, .i = GetParam()});
  // The child prints the errno of its failed socket call, or 0 if it got one. It then exits
  // normally, so the refusal must be an error returned to it and not a signal that kills it.
  EXPECT_EQ(i.sortie, std::to_string(EACCES) + "\n");
  EXPECT_EQ(i.f, fin::statut);
}

INSTANTIATE_TEST_SUITE_P(Enfant, SansReseau, testing::Values(isolement::espaces, isolement::groupe),
                         [](const testing::TestParamInfo<isolement>& i) {
                           return std::string(i.param == isolement::espaces ? "espaces" : "groupe");
                         });

// Students' programs that try to outlive their session, to hide its end or
// to stop the checker: each ends within its time limit, with nothing left.
struct cas_hostile {
  const char* nom;
  const char* mode;  // what hostiles.c does
  fin attendue;
};

void PrintTo(const cas_hostile& c, std::ostream* os) { *os << c.nom; }

class Hostiles : public testing::TestWithParam<std::tuple<cas_hostile, isolement>> {};

TEST_P(Hostiles, FinitATempsSansRienLaisser) {
  const auto& [c, i] = GetParam();
  // The mark is the child's last argument, and forked processes inherit it in their command line.
  // The pid keeps test processes running at the same time from counting each other's children.
  const std::string marque = std::string("uens-hostile-") + c.nom + "-" + std::to_string(getpid());
  const programme p{.chemin = HOSTILES, .arguments = {HOSTILES, c.mode, marque}};
  const limites l{.delai = 500ms, .sortie_max = 1U << 20U, .memoire = 64ULL << 20U, .i = i};
  const auto debut = horloge::now();
  const issue r = executer(p, "q\n", l);
  // The margin is wider than for ordinary programs: 5.5 s in all, for ending every process as well
  // as the first.
  EXPECT_LT(horloge::now() - debut, l.delai + 5s);
  EXPECT_EQ(r.f, c.attendue);
  EXPECT_EQ(restants(marque), 0);
}

// Both parts are needed: each program runs once per isolation, and names such as
// quitte_son_groupe_espaces and quitte_son_groupe_groupe must differ.
std::string nom_hostile(const testing::TestParamInfo<std::tuple<cas_hostile, isolement>>& i) {
  return std::string(std::get<0>(i.param).nom) + (std::get<1>(i.param) == isolement::espaces ? "_espaces" : "_groupe");
}

const cas_hostile quitte_son_groupe{"quitte_son_groupe", "groupe", fin::delai};
// The program itself returns 0 at once, so a normal end is expected although its child still holds
// the output open; the other two wait forever and reach the delay.
const cas_hostile enfant_dans_sa_session{"enfant_dans_sa_session", "session", fin::statut};
const cas_hostile enfants_endormis{"enfants_endormis", "endormis", fin::delai};

// Three programs by two isolations, six tests.
INSTANTIATE_TEST_SUITE_P(Enfant, Hostiles,
                         testing::Combine(testing::Values(quitte_son_groupe, enfant_dans_sa_session, enfants_endormis),
                                          testing::Values(isolement::espaces, isolement::groupe)),
                         nom_hostile);

// Outside namespaces nothing keeps a program from stopping its parent.
INSTANTIATE_TEST_SUITE_P(EnfantEspaces, Hostiles,
                         testing::Combine(testing::Values(cas_hostile{"arrete_son_parent", "stoppe", fin::delai}),
                                          testing::Values(isolement::espaces)),
                         nom_hostile);

}  // namespace
