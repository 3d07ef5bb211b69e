// End-to-end: the checker's verdict on students' programs whose fault is
// known, on correct ones, and on command lines that it must refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fichiers.h"
#include "processus.h"
#include "rejeu.h"

namespace {

using namespace std::chrono_literals;

// Runs the checker as a child process and compares its exit status, report and error output with
// exact texts. Small helpers build the command line, wait for the end and hand back a verdict;
// tables of cases then feed the parameterised tests for correct programs, faulty ones, refused
// command lines and the help or version text. A fault must also survive outside the checker: its
// shortest input is written to a file, then replayed by hand on the reference and on the student's
// program.
constexpr int accord = 0;
// Also the status when the compared program cannot even be loaded, or when the shortest input
// cannot be saved.
constexpr int difference = 1;
// Covers both a command line that cannot be used and a help or version text that cannot be
// written.
constexpr int refus = 2;

struct verdict {
  int statut;
  std::string sortie;
  std::string erreurs;
};

// Waits for the end before it collects the two outputs, so that they are complete. The 150 s bound
// the whole run of the checker, with its thousands of sessions and the reduction of the input, not
// one session.
verdict lancer_avec(const char* programme, const options& o) {
  processus p(programme, o);
  const int statut = p.terminer(150s);
  return {statut, p.sortie(), p.erreurs()};
}

verdict lancer(const char* programme, std::vector<std::string> arguments) {
  return lancer_avec(programme, {.arguments = std::move(arguments)});
}

// For runs that really compare programs. The extra option goes in front because what follows -- or
// the program's name belongs to the program; a case's own --memoire therefore comes after it on
// the line.
verdict comparer(std::vector<std::string> arguments) {
  // An instrumented uens reserves more address space than any limit allows.
  if (UENS_SOUS_ASAN != 0) arguments.insert(arguments.begin(), {"--memoire", "0"});
  return lancer(UENS_COMPARER, std::move(arguments));
}

std::string eleve(const std::string& nom) { return std::string(ELEVES) + "/" + nom; }

// Read in binary and whole, since the replay must send the very bytes that the checker saved.
std::string lire_fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

// Returns: how many lines the report says the shortest input has.
std::size_t lignes_de_l_entree(const std::string& rapport) {
  // Without this sentence the result is 1000, more than any lignes_max in the table, so a report
  // that gives no input fails the bound instead of passing it.
  const std::string devant = "Entree la plus courte trouvee, en ";
  const std::size_t p = rapport.find(devant);
  if (p == std::string::npos) return 1000;
  const std::size_t deux_points = rapport.find(" : ", p);
  std::size_t n = 1000;
  // Parsing starts just after the three characters of " : " and stops at the first one that is not
  // a digit: for " : 2 " followed by a word, n becomes 2. If no digit is there, n keeps its 1000.
  std::from_chars(rapport.data() + deux_points + 3, rapport.data() + rapport.size(), n);
  return n;
}

struct cas_juste {
  const char* nom;
  std::string programme;
  std::vector<std::string> options;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// otherwise a failure would show the parameter as raw bytes.
void PrintTo(const cas_juste& c, std::ostream* os) { *os << c.nom; }

class Justes : public testing::TestWithParam<cas_juste> {};

TEST_P(Justes, AucuneDifference) {
  std::vector<std::string> a = GetParam().options;
  // The case's options come first: after -- nothing is read as an option of the checker any more.
  a.insert(a.end(), {"--sessions", "2000", "--", GetParam().programme});
  const verdict v = comparer(a);
  EXPECT_EQ(v.statut, accord) << v.sortie << v.erreurs;
  // The newline in front makes the sentence a whole line, and the end of the text proves that
  // nothing follows it.
  EXPECT_TRUE(v.sortie.ends_with("\nAucune difference en 2000 sessions.\n")) << v.sortie;
  EXPECT_EQ(v.erreurs, "");
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within its suite; the same holds for nom in the other tables.
std::string nom_juste(const testing::TestParamInfo<cas_juste>& i) { return i.param.nom; }

// The reference compared with itself must agree, and so must a separate C program, each with the
// default seed and with another one.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, Justes,
    testing::Values(cas_juste{"uens", UENS, {}}, cas_juste{"uens_autre_graine", UENS, {"--graine", "29"}},
                    cas_juste{"programme_c", eleve("eleve_juste"), {}},
                    cas_juste{"programme_c_autre_graine", eleve("eleve_juste"), {"--graine", "29"}}),
    nom_juste);

// With no --graine or --delai on the line, the report must show the values in force, seed 1 and 2
// s, so that a run can be repeated from its first line.
TEST(Verdicts, LaGraineParDefautEstDite) {
  const verdict v = comparer({"--sessions", "3", "--", UENS});
  EXPECT_TRUE(v.sortie.starts_with(std::string("Graine 1 : 3 sessions de ") + UENS + ", 2 s au plus chacune, "))
      << v.sortie;
}

// Under a limit too small for its loader, the program never starts: said
// so, not taken for a program that writes nothing and ends with 127.
TEST(Verdicts, UnProgrammeQuiNePeutEtreChargeNeDemarrePas) {
  const verdict v = comparer({"--sessions", "3", "--memoire", "1", "--", eleve("eleve_juste")});
  EXPECT_EQ(v.statut, difference) << v.sortie << v.erreurs;
  EXPECT_NE(v.sortie.find("\nDifference a la session 1 : le programme ne demarre pas : il finit avec le statut 127 "
                          "sans rien ecrire"),
            std::string::npos)
      << v.sortie;
  // The program's error output is quoted too, as it is the only place where the reason for the
  // failed start can appear.
  EXPECT_NE(v.sortie.find("\nSa sortie d'erreur commence par :\n"), std::string::npos) << v.sortie;
}

// The count is written in the first line and in the last, and both must drop the plural: "1
// session", not "1 sessions".
TEST(Verdicts, UneSessionAuSingulier) {
  const verdict v = comparer({"--sessions", "1", "--", eleve("eleve_juste")});
  EXPECT_EQ(v.statut, accord);
  EXPECT_TRUE(v.sortie.starts_with("Graine 1 : 1 session de " + eleve("eleve_juste") + ", ")) << v.sortie;
  EXPECT_TRUE(v.sortie.ends_with("\nAucune difference en 1 session.\n")) << v.sortie;
}

// A second program after the first is only its argument, which the C program ignores.
TEST(Verdicts, UnSecondProgrammeEstDitNonCompare) {
  // The warning goes to standard error and leaves the status at 0, since the first program is
  // still compared and found correct.
  const verdict v = comparer({"--sessions", "5", "--", eleve("eleve_juste"), eleve("eleve_compte")});
  EXPECT_EQ(v.statut, accord);
  EXPECT_EQ(v.erreurs, "uens-comparer: attention : seul " + eleve("eleve_juste") + " est compare ; " +
                           eleve("eleve_compte") +
                           " est l'un de ses arguments. Pour comparer plusieurs programmes : --classe DOSSIER\n");
}

struct cas_faute {
  // Also selects the program, as eleve_ followed by this name, and the file that receives the
  // shortest input.
  const char* nom;
  std::vector<std::string> options;
  std::string sorte;  // how the first line of the report goes on after the session
  std::string aussi;  // some other text that the report must hold
  // An upper bound on the reduced input, not its exact length: a better reduction still passes, a
  // worse one fails.
  std::size_t lignes_max;
  bool tue;  // the replay too is killed or runs past its time
};

void PrintTo(const cas_faute& c, std::ostream* os) { *os << c.nom; }

class Fautes : public testing::TestWithParam<cas_faute> {};

// Takes a fault through the whole path: found, described, reduced, saved, then shown again without
// the checker. The status is asserted first because the checks after it make sense only if a
// difference was found.
TEST_P(Fautes, TrouveeReduiteEtRejouee) {
  const cas_faute& c = GetParam();
  // One file for each case, so that cases run at the same time do not overwrite each other's
  // input.
  const std::string minimum = testing::TempDir() + "minimum_" + c.nom;
  std::vector<std::string> a = c.options;
  a.insert(a.end(), {"--minimum", minimum, "--", eleve(std::string("eleve_") + c.nom)});
  const verdict v = comparer(a);
  ASSERT_EQ(v.statut, difference) << v.sortie << v.erreurs;
  EXPECT_EQ(v.erreurs, "");
  EXPECT_NE(v.sortie.find(" : " + c.sorte), std::string::npos) << v.sortie;
  EXPECT_NE(v.sortie.find(c.aussi), std::string::npos) << v.sortie;
  EXPECT_LE(lignes_de_l_entree(v.sortie), c.lignes_max) << v.sortie;
  EXPECT_NE(v.sortie.find("\nElle est dans " + minimum + " : "), std::string::npos) << v.sortie;
  // The file shows the difference again, by hand.
  const std::string entree = lire_fichier(minimum);
  // The replay sets neither the checker's delay nor its memory limit, only the 3 s of rejouer, so
  // the difference must show without them.
  const rejeu reference = rejouer(UENS, entree);
  const rejeu programme = rejouer(eleve(std::string("eleve_") + c.nom), entree);
  EXPECT_EQ(reference.statut, 0);
  // Either one is enough: the case statut differs by its exit status alone, with the same output.
  EXPECT_TRUE(programme.statut != reference.statut || programme.sortie != reference.sortie);
  if (c.tue) {
    // A crash and an endless run both give -1 here; boucle, stopped after 0.3 s by the checker, is
    // stopped after 3 s by the replay.
    EXPECT_EQ(programme.statut, -1);
  }
}

std::string nom_faute(const testing::TestParamInfo<cas_faute>& i) { return i.param.nom; }

// The newline at its end matters: the first line of the report must stop there, with no detail
// added.
const std::string autre_chose = "le programme ecrit autre chose que la reference.\n";

// The doubled backslashes stand for text in the report, which shows the byte E0 as \xE0 and a
// newline as \n. The delay is given as 0.3 but reported as 0,3. A bound of 0 lines, for statut,
// means that the empty input already shows the fault, as the exit status differs whatever is read.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, Fautes,
    testing::Values(cas_faute{"ordre", {}, autre_chose, " | Ensemble courant :\n", 3, false},
                    cas_faute{"tete", {}, autre_chose, " | Ensemble courant :\n", 3, false},
                    cas_faute{"message", {}, autre_chose, " appartient \\xE0 l'ensemble : ", 2, false},
                    cas_faute{"compte", {}, autre_chose, " | Cardinalite : 50\\n\n", 2, false},
                    cas_faute{"vide",
                              {},
                              "le programme est tue par le signal 11 (SIGSEGV, acces a une adresse interdite).",
                              "\n     1 | k",
                              1,
                              true},
                    cas_faute{"boucle",
                              {"--delai", "0.3"},
                              "le programme ne finit pas en 0,3 s ; il est arrete.",
                              "Ce qu'il n'avait pas encore vide de ses tampons est perdu.",
                              2,
                              true},
                    cas_faute{"bavard", {}, "le programme ecrit plus de", "octets sans finir", 3, true},
                    cas_faute{"glouton",
                              {"--memoire", "64"},
                              autre_chose,
                              "Il finit aussi avec le statut 1, la reference avec le statut 0.",
                              3,
                              false},
                    cas_faute{"statut",
                              {},
                              "le programme finit avec le statut 1, la reference avec le statut 0.",
                              "Les sorties sont les memes",
                              0,
                              false}),
    nom_faute);

// Two runs with the same arguments and the default seed must give identical reports, reduced input
// included, so nothing that varies from run to run, such as a time or a pid, may be printed.
TEST(Verdicts, LeMemeRapportAChaqueFois) {
  const std::vector<std::string> a{"--", eleve("eleve_tete")};
  const verdict v = comparer(a);
  EXPECT_EQ(v.statut, difference);
  EXPECT_EQ(comparer(a).sortie, v.sortie);
}

// Failing to save the input does not hide the verdict: the status stays 1 rather than 2, the error
// names the path, and the report must not claim that the file exists.
TEST(Verdicts, MinimumImpossibleAEcrire) {
  const verdict v = comparer({"--minimum", "/inexistant/court.txt", "--", eleve("eleve_compte")});
  EXPECT_EQ(v.statut, difference);
  EXPECT_EQ(v.erreurs, "uens-comparer: impossible d'ecrire /inexistant/court.txt\n");
  EXPECT_EQ(v.sortie.find("Elle est dans"), std::string::npos);
}

struct cas_refus {
  const char* nom;
  std::vector<std::string> arguments;
  // Held without its newline, which the test adds.
  std::string erreur;  // the first line on standard error
};

void PrintTo(const cas_refus& c, std::ostream* os) { *os << c.nom; }

class Refus : public testing::TestWithParam<cas_refus> {};

// Calls lancer rather than comparer, so that the checker gets exactly the arguments of the case,
// even none at all, without a --memoire put in front.
TEST_P(Refus, StatutDeuxEtUneLigneQuiDitPourquoi) {
  const verdict v = lancer(UENS_COMPARER, GetParam().arguments);
  EXPECT_EQ(v.statut, refus);
  // Keeps the first line with its newline and leaves out the usage that may follow. With no
  // newline, find gives npos, npos + 1 wraps to 0, and the empty result cannot equal the expected
  // text.
  EXPECT_EQ(v.erreurs.substr(0, v.erreurs.find('\n') + 1), GetParam().erreur + "\n") << v.erreurs;
}

std::string nom_refus(const testing::TestParamInfo<cas_refus>& i) { return i.param.nom; }

// The last two files differ by their mode. With 0644 the file is refused as not executable; with
// 0755 it gets past that check, and the system then rejects it at launch, since "k" is neither a
// binary nor a script with an interpreter line.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, Refus,
    testing::Values(
        cas_refus{"sans_programme", {}, "uens-comparer: il manque le programme a comparer"},
        cas_refus{
            "csv_sans_classe", {"--csv", "bilan.csv", "--", UENS}, "uens-comparer: --csv ne sert qu'avec --classe"},
        cas_refus{"classe_et_programme",
                  {"--classe", "classe", "--", UENS},
                  std::string("uens-comparer: --classe ne prend pas de programme : ") + UENS},
        cas_refus{"jobs_nuls", {"--jobs", "0", UENS}, "uens-comparer: --jobs attend un nombre de 1 a 4096 : 0"},
        cas_refus{"asan_avec_valeur", {"--asan=oui", UENS}, "uens-comparer: --asan n'attend pas de valeur"},
        cas_refus{"option_inconnue", {"--bof", "--", UENS}, "uens-comparer: option inconnue : --bof"},
        cas_refus{"sessions_nulles",
                  {"--sessions", "0", UENS},
                  "uens-comparer: --sessions attend un nombre de 1 a 1000000000 : 0"},
        cas_refus{"delai_illisible",
                  {"--delai", "deux", UENS},
                  "uens-comparer: --delai attend une duree en secondes, de 0,001 a 3600 : deux"},
        cas_refus{"introuvable",
                  {"--", "/inexistant/tp"},
                  "uens-comparer: programme introuvable ou non executable : /inexistant/tp"},
        cas_refus{"pas_dans_path",
                  {"--", "tp-inexistant-de-tout-path"},
                  "uens-comparer: programme introuvable ou non executable : tp-inexistant-de-tout-path"},
        cas_refus{"pas_executable",
                  {"--", fichier("pas_executable", "k\n", 0644)},
                  "uens-comparer: programme introuvable ou non executable : " + testing::TempDir() + "pas_executable"},
        cas_refus{"pas_un_programme",
                  {"--", fichier("pas_un_programme", "k\n", 0755)},
                  "uens-comparer: impossible de lancer le programme : " + testing::TempDir() +
                      "pas_un_programme: Exec format error"}),
    nom_refus);

// Its text alone, run with no standard input: --help, --aide or --version
// reads none, nor looks for a program.
verdict texte(std::vector<std::string> arguments) {
  return lancer_avec(UENS_COMPARER, {.entree_fermee = true, .arguments = std::move(arguments)});
}

// Runs the checker again at each call, so the expected text follows the help as it is now instead
// of a copy kept here.
std::string aide() { return texte({"--help"}).sortie; }

TEST(Verdicts, LAideNommeChaqueOptionEtLeManuelEnAscii) {
  const verdict v = texte({"--help"});
  EXPECT_EQ(v.statut, accord);
  EXPECT_EQ(v.erreurs, "");
  EXPECT_TRUE(v.sortie.starts_with("Usage : uens-comparer [--sessions N] [--graine S]")) << v.sortie;
  EXPECT_TRUE(v.sortie.ends_with("\nManuel : man uens-comparer\n")) << v.sortie;
  for (const char* option :
       {"--sessions N ", "--graine S ", "--delai SECONDES ", "--memoire MIO ", "--jobs N ", "--asan ",
        "--minimum FICHIER ", "--classe DOSSIER ", "--cc CC ", "--cflags OPTIONS ", "--csv F ", "--junit F ",
        "--html F ", "--rapports DOSSIER ", "--help, --aide ", "--version "}) {
    // The newline and two spaces require the option to open its own line, and the space after it
    // requires the full name: a mention inside a sentence does not count.
    EXPECT_NE(v.sortie.find(std::string("\n  ") + option), std::string::npos) << option << "\n" << v.sortie;
  }
  // Newline and the range from space to tilde are all that is allowed, so a tab or an accented
  // letter fails.
  EXPECT_TRUE(
      std::all_of(v.sortie.begin(), v.sortie.end(), [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
  // No line may pass 80 columns. As the text is pure ASCII, bytes and columns are the same count,
  // and getline has already taken off the newline.
  std::istringstream lignes(v.sortie);
  for (std::string ligne; std::getline(lignes, ligne);) EXPECT_LE(ligne.size(), 80U) << ligne;
}

TEST(Verdicts, LUsageSuitUneErreurEtRenvoieALAide) {
  const verdict v = lancer(UENS_COMPARER, {"--bof"});
  EXPECT_EQ(v.statut, refus);
  // The usage is the help up to its first blank line. The + 1 keeps the newline that ends the last
  // usage line and drops the one that makes the blank line.
  EXPECT_EQ(v.erreurs, "uens-comparer: option inconnue : --bof\n" + aide().substr(0, aide().find("\n\n") + 1) +
                           "Pour l'aide : uens-comparer --help\n");
  EXPECT_EQ(v.sortie, "");
}

// The project's version, as uens says it.
std::string version() {
  // Only the name in front is exchanged: "uens " goes, "uens-comparer " takes its place, and the
  // rest, final newline included, must be the same for both programs.
  const std::string de_uens = lancer_avec(UENS, {.entree_fermee = true, .arguments = {"--version"}}).sortie;
  EXPECT_TRUE(de_uens.starts_with("uens ")) << de_uens;
  return "uens-comparer " + de_uens.substr(std::string("uens ").size());
}

struct cas_texte {
  const char* nom;
  std::vector<std::string> arguments;
  bool aide;  // the answer is the help, else the version
};

void PrintTo(const cas_texte& c, std::ostream* os) { *os << c.nom; }

class Reponses : public testing::TestWithParam<cas_texte> {};

// The text asked for is a result, not an error: it goes to standard output with status 0, and
// standard error stays empty.
TEST_P(Reponses, SurLaSortieStandardAvecLeStatutZero) {
  const verdict v = texte(GetParam().arguments);
  EXPECT_EQ(v.statut, accord);
  EXPECT_EQ(v.sortie, GetParam().aide ? aide() : version());
  EXPECT_EQ(v.erreurs, "");
}

std::string nom_texte(const testing::TestParamInfo<cas_texte>& i) { return i.param.nom; }

// The first of --help and --version decides and ends the reading: --version --help gives the
// version, the unknown --bof after --version is not refused, and a missing program after --help is
// not looked for.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, Reponses,
    testing::Values(cas_texte{"aide_en_francais", {"--aide"}, true}, cas_texte{"version", {"--version"}, false},
                    cas_texte{"version_avant_l_aide", {"--version", "--help"}, false},
                    cas_texte{"aide_avant_la_version", {"--help", "--version"}, true},
                    cas_texte{"apres_des_options", {"--graine", "7", "--version"}, false},
                    cas_texte{"sans_chercher_le_programme", {"--help", "--", "/inexistant/tp"}, true},
                    cas_texte{"la_suite_n_est_pas_lue", {"--version", "--bof"}, false}),
    nom_texte);

TEST(Verdicts, UnTexteQuiNePeutEtreEcritTermineAvecLeStatutDeux) {
  for (const char* option : {"--help", "--version"}) {
    // On Linux each write to /dev/full fails for lack of space. With buffered output the failure
    // may appear only at the flush, so the checker must test the stream after that to report it.
    const verdict v =
        lancer_avec(UENS_COMPARER, {.sortie_vers = "/dev/full", .entree_fermee = true, .arguments = {option}});
    EXPECT_EQ(v.statut, refus) << option;
    EXPECT_EQ(v.erreurs, "uens-comparer: erreur d'ecriture sur la sortie standard\n") << option;
  }
}

// After --, or after the program's name, --help and --version are the
// program's own arguments.
struct cas_du_programme {
  const char* nom;
  std::vector<std::string> arguments;
  std::string commande;  // as the report's first line shows it, the program apart from its arguments
};

void PrintTo(const cas_du_programme& c, std::ostream* os) { *os << c.nom; }

class DuProgramme : public testing::TestWithParam<cas_du_programme> {};

TEST_P(DuProgramme, PassentAuProgramme) {
  // The checker's own option has to precede the case's arguments, since those begin with -- or the
  // program's name and end the reading of options.
  std::vector<std::string> a{"--sessions", "2"};
  a.insert(a.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const verdict v = comparer(a);
  EXPECT_EQ(v.statut, accord) << v.sortie << v.erreurs;
  // The comma right after the command proves that the list of arguments is complete; status 0, not
  // a help text, proves that the comparison took place.
  EXPECT_TRUE(v.sortie.starts_with("Graine 1 : 2 sessions de " + GetParam().commande + ", ")) << v.sortie;
  EXPECT_TRUE(v.sortie.ends_with("\nAucune difference en 2 sessions.\n")) << v.sortie;
}

std::string nom_du_programme(const testing::TestParamInfo<cas_du_programme>& i) { return i.param.nom; }

// The C program ignores its arguments.
INSTANTIATE_TEST_SUITE_P(Verdicts, DuProgramme,
                         testing::Values(cas_du_programme{"aide_apres_les_tirets",
                                                          {"--", eleve("eleve_juste"), "--help"},
                                                          eleve("eleve_juste") + " (arguments : --help)"},
                                         cas_du_programme{"version_apres_le_programme",
                                                          {eleve("eleve_juste"), "--version", "--aide"},
                                                          eleve("eleve_juste") + " (arguments : --version --aide)"}),
                         nom_du_programme);

}  // namespace
