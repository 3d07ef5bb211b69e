// End-to-end: the checker on a class folder that the tests make, of
// students whose fault is known, and the files that it writes of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "processus.h"
#include "rejeu.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The checker's exit statuses as these tests expect them: accord when every student is identical,
// difference when one is not, refus when there is no class to compare.
constexpr int accord = 0;
constexpr int difference = 1;
constexpr int refus = 2;

// Binary, so that the \r\n of the CSV and the bytes of a report come back unchanged. A file that
// cannot be opened gives "", so callers check what they got.
std::string lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk when the
// function returns.
void ecrire(const fs::path& chemin, const std::string& texte) { std::ofstream(chemin, std::ios::binary) << texte; }

std::string eleve(const std::string& nom) { return std::string(ELEVES) + "/" + nom; }

// A folder of its own for each test, removed after.
class Classe : public testing::Test {
 protected:
  void SetUp() override {
    const auto* t = testing::UnitTest::GetInstance()->current_test_info();
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    std::string nom = std::string("classe_") + t->name() + "_" + std::to_string(getpid());
    std::replace(nom.begin(), nom.end(), '/', '_');  // a parameterised test's name holds one
    racine_ = fs::path(testing::TempDir()) / nom;
    // Process numbers come round again, and files left by an interrupted run would count as
    // students.
    fs::remove_all(racine_);
    fs::create_directories(racine_ / "classe");
    // Beside classe and not inside it, so that it is not one of the entries the checker goes
    // through. The output files of the tests go there for the same reason.
    fs::create_directories(racine_ / "tmp");
  }
  // GoogleTest calls this even after a failed ASSERT in the test's body.
  void TearDown() override { fs::remove_all(racine_); }

  [[nodiscard]] fs::path classe() const { return racine_ / "classe"; }
  [[nodiscard]] fs::path ici(const std::string& nom) const { return racine_ / nom; }

  // The students that are right: a .c file, a folder of sources with a
  // header, and a program ready to run.
  void justes() const {
    fs::copy_file(UENS_C, classe() / "juste.c");
    fs::create_directories(classe() / "dossier");
    const std::string source = lire(UENS_C);
    // The build fails if the header is not found, so the verdict "identique" for dossier shows
    // that it was.
    ecrire(classe() / "dossier" / "principal.c", "#include \"vide.h\"\n" + source);
    ecrire(classe() / "dossier" / "vide.h", "/* A header of its own, found beside its sources. */\n");
    // copy_file carries the permissions over too, so the copy can still be run.
    fs::copy_file(eleve("eleve_juste"), classe() / "pret");
  }

  // The students that fail, each in a way of its own.
  void fautifs() const {
    ecrire(classe() / "casse.c", "int main( {\n");
    // The prefix eleve_ is dropped in the copy, since the student takes the name of the file
    // without its extension: eleve_compte.c is listed as compte. The fault of liberation shows
    // under --asan; without it the verdict is "identique".
    for (const char* f : {"compte", "vide", "boucle", "liberation"}) {
      fs::copy_file(eleve(std::string("eleve_") + f + ".c"), classe() / (std::string(f) + ".c"));
    }
  }

  struct resultat {
    int statut;
    std::string sortie;
    std::string erreurs;
  };

  // Runs the checker on these words and waits for its end. The words are taken by value because
  // some may be added before they are handed on.
  [[nodiscard]] resultat comparer(std::vector<std::string> arguments) const {
    // A temporary folder of its own, to see that the checker leaves nothing there.
    const std::string tmp = "TMPDIR=" + ici("tmp").string();
    const char* path = std::getenv("PATH");
    // getenv may return null, from which a std::string cannot be built, hence the default.
    const std::string chemins = std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin");
    // Holds pointers into tmp and chemins, which therefore have to outlive the process object. The
    // null pointer ends the list.
    const std::array<const char*, 3> env{tmp.c_str(), chemins.c_str(), nullptr};
    // Put in front of the test's own words. An ordinary if, and not #if, so that the line is
    // compiled in both kinds of build.
    if (UENS_SOUS_ASAN != 0) arguments.insert(arguments.begin(), {"--memoire", "0"});
    processus p(UENS_COMPARER, {.environnement = env.data(), .arguments = std::move(arguments)});
    // The end is awaited before the two outputs are read, so that they are complete.
    const int statut = p.terminer(170s);
    return {statut, p.sortie(), p.erreurs()};
  }

  // Set by SetUp; every path the tests use is made from it.
  fs::path racine_;
};

// Returns: each row of a CSV without quoted fields, cut at its commas.
std::vector<std::vector<std::string>> lignes_csv(const std::string& texte) {
  std::vector<std::vector<std::string>> r;
  std::istringstream in(texte);
  for (std::string l; std::getline(in, l);) {
    // getline cuts at \n and leaves the \r of the CSV's line ends, which would otherwise stick to
    // the last field.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::vector<std::string> champs;
    std::size_t debut = 0;
    // debut moves past the comma after the body has used it, so two commas in a row give an empty
    // field.
    for (std::size_t v; (v = l.find(',', debut)) != std::string::npos; debut = v + 1) {
      champs.push_back(l.substr(debut, v - debut));
    }
    // What follows the last comma is a field even when empty: "casse,compilation,,," gives five.
    champs.push_back(l.substr(debut));
    r.push_back(std::move(champs));
  }
  return r;
}

std::map<std::string, std::string> verdicts_csv(const std::string& texte) {
  std::map<std::string, std::string> r;
  const auto l = lignes_csv(texte);
  EXPECT_FALSE(l.empty());
  // ASSERT cannot be used in a function that returns a value, so an EXPECT notes the failure and a
  // plain test keeps the next lines from reading what is not there.
  if (l.empty()) return r;
  EXPECT_EQ(l.front(), (std::vector<std::string>{"etudiant", "verdict", "sessions", "lignes", "octet"}));
  for (std::size_t i = 1; i < l.size(); ++i) {
    EXPECT_EQ(l[i].size(), 5U) << i;
    // Two rows with one name would leave a single entry, so the map alone does not show a
    // duplicate.
    if (l[i].size() >= 2) r[l[i][0]] = l[i][1];
  }
  return r;
}

// The elements of an XML document that matter here: each testcase by its
// name, and the type of its failure, or "" with none. Fails the test if
// the text is not well formed: unbalanced tags, a raw < or & in text, an
// unknown entity, a byte outside printable ASCII but line ends and tabs.
struct xml_lu {
  // From each testcase's name to the type of its failure.
  std::map<std::string, std::string> cas;
  // The text of each failure with its entities decoded, to be compared with the report written on
  // disk.
  std::map<std::string, std::string> rapports;
  std::size_t suites = 0;
};

std::string attribut(const std::string& balise, const std::string& nom) {
  // The space in front keeps "name" from matching the end of "classname", which comes first in a
  // testcase.
  const std::string devant = " " + nom + "=\"";
  const std::size_t p = balise.find(devant);
  if (p == std::string::npos) return "";
  const std::size_t fin = balise.find('"', p + devant.size());
  return balise.substr(p + devant.size(), fin - p - devant.size());
}

// Turns the five entities that XML predefines back into characters. For "&lt;b" it looks up "lt",
// adds <, and moves i to the semicolon, which the loop then steps over.
std::string sans_entites(const std::string& t) {
  std::string r;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '&') {
      r += t[i];
      continue;
    }
    const std::size_t fin = t.find(';', i);
    // With no semicolon the name looked up is "", which is not in the table, so a raw & fails like
    // an unknown entity.
    const std::string e = fin == std::string::npos ? "" : t.substr(i + 1, fin - i - 1);
    static const std::map<std::string, char> connues{
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    const auto c = connues.find(e);
    EXPECT_NE(c, connues.end()) << "entity " << e;
    if (c == connues.end()) return r;
    r += c->second;
    i = fin;
  }
  return r;
}

// Walks from tag to tag with a stack of the open elements: an opening tag is pushed, a closing one
// must match the top and pops it. Each round first checks the text before the tag.
xml_lu lire_xml(const std::string& t) {
  xml_lu r;
  std::vector<std::string> pile;
  std::string cas;
  std::size_t texte_debut = 0;
  for (const char c : t) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || c == '\t' || (u >= 0x20 && u < 0x7F)) << "byte " << static_cast<int>(u);
  }
  EXPECT_TRUE(t.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
  std::size_t i = t.find("?>") + 2;
  while (i < t.size()) {
    const std::size_t ouvre = t.find('<', i);
    const std::string texte = t.substr(i, ouvre == std::string::npos ? std::string::npos : ouvre - i);
    // A raw > inside an attribute would end its tag too early and leave a stray one in the text
    // that follows, where this finds it.
    EXPECT_EQ(texte.find('>'), std::string::npos) << texte;
    (void)sans_entites(texte);
    if (ouvre == std::string::npos) break;
    const std::size_t ferme = t.find('>', ouvre);
    EXPECT_NE(ferme, std::string::npos);
    if (ferme == std::string::npos) break;
    const std::string balise = t.substr(ouvre, ferme - ouvre + 1);
    // The search starts at 1 to pass the tag's own <.
    EXPECT_EQ(balise.find('<', 1), std::string::npos) << balise;
    const bool fin = balise[1] == '/';
    const bool vide = balise[balise.size() - 2] == '/';
    const std::size_t debut = fin ? 2 : 1;
    // The name ends at the first space, slash or >; for a closing tag it starts after "</", so
    // "</failure>" gives "failure".
    const std::string nom = balise.substr(debut, balise.find_first_of(" />", debut) - debut);
    if (fin) {
      EXPECT_FALSE(pile.empty());
      if (pile.empty()) return r;
      EXPECT_EQ(pile.back(), nom);
      // The text runs from the end of the opening tag, kept in texte_debut, to the < of this
      // closing one. It is filed under the last testcase opened.
      if (nom == "failure") r.rapports[cas] = sans_entites(t.substr(texte_debut, ouvre - texte_debut));
      pile.pop_back();
    } else {
      if (nom == "testsuite") ++r.suites;
      if (nom == "testcase") {
        EXPECT_EQ(pile, std::vector<std::string>{"testsuite"});
        cas = sans_entites(attribut(balise, "name"));
        // Starts as "", and stays so unless a failure follows inside this testcase.
        r.cas[cas] = "";
      }
      if (nom == "failure") {
        EXPECT_EQ(pile.back(), "testcase");
        r.cas[cas] = attribut(balise, "type");
        texte_debut = ferme + 1;
      }
      // A tag closed on itself has no closing tag to pop it later.
      if (!vide) pile.push_back(nom);
    }
    i = ferme + 1;
  }
  EXPECT_TRUE(pile.empty());
  return r;
}

TEST_F(Classe, UnVerdictParEtudiantDansChaqueSortie) {
  justes();
  fautifs();
  ecrire(classe() / "notes.txt", "pas un etudiant\n");
  // A limit short enough for the loop's shrinking, long enough for a correct program on a busy machine.
  const resultat r = comparer({"--sessions", "300", "--delai", "1", "--csv", ici("c.csv"), "--junit", ici("j.xml"),
                               "--html", ici("p.html"), "--rapports", ici("rapports"), "--classe", classe()});
  // Stops the test, since everything below reads files that this run has to have written.
  ASSERT_EQ(r.statut, difference) << r.sortie << r.erreurs;
  EXPECT_NE(r.erreurs.find("ignore notes.txt : "), std::string::npos) << r.erreurs;
  // In name order, as a map sorts them. liberation is "identique" here because its use of freed
  // memory goes unseen without --asan.
  const std::map<std::string, std::string> attendus{
      {"boucle", "delai"},    {"casse", "compilation"},    {"compte", "different"}, {"dossier", "identique"},
      {"juste", "identique"}, {"liberation", "identique"}, {"pret", "identique"},   {"vide", "signal"}};
  EXPECT_EQ(verdicts_csv(lire(ici("c.csv"))), attendus);
  const xml_lu x = lire_xml(lire(ici("j.xml")));
  EXPECT_EQ(x.suites, 1U);
  // The same table as JUnit shows it: a student who passes has no failure, hence "".
  std::map<std::string, std::string> echecs = attendus;
  for (auto& [nom, v] : echecs) {
    if (v == "identique") v = "";
  }
  EXPECT_EQ(x.cas, echecs);
  // Each student's line and the table, on standard output.
  for (const auto& [nom, v] : attendus) {
    // The line feed in front ties the name to the start of a line, so the end of a longer name
    // cannot match.
    const std::string ligne = "\n" + nom + " : ";
    EXPECT_NE(r.sortie.find(ligne + v), std::string::npos) << nom << "\n" << r.sortie;
  }
  EXPECT_NE(r.sortie.find("\n4 sur 8 identiques.\n"), std::string::npos) << r.sortie;
  // A report each; for each that fails and runs, the input that shows it.
  for (const auto& [nom, v] : attendus) {
    const std::string rapport = lire(ici("rapports") / (nom + ".txt"));
    EXPECT_FALSE(rapport.empty()) << nom;
    if (v != "identique") {
      // The two must agree byte for byte once decoded, so nothing may be lost in escaping. at()
      // throws if the student has no failure in the XML.
      EXPECT_EQ(x.rapports.at(nom), rapport) << nom;
    }
  }
  EXPECT_NE(lire(ici("rapports") / "casse.txt").find("error"), std::string::npos);
  // A program that does not compile has run on no input, so there is none to save.
  EXPECT_FALSE(fs::exists(ici("rapports") / "casse.entree"));
  // Replays each saved input outside the checker, on the reference and on the student's program: a
  // report is of use if its input really shows the difference. The reference has to end with 0, or
  // the input itself would be in doubt.
  for (const char* nom : {"compte", "vide", "boucle"}) {
    const std::string entree = lire(ici("rapports") / (std::string(nom) + ".entree"));
    const rejeu reference = rejouer(UENS, entree);
    const rejeu programme = rejouer(eleve(std::string("eleve_") + nom), entree);
    EXPECT_EQ(reference.statut, 0) << nom;
    EXPECT_TRUE(programme.statut != reference.statut || programme.sortie != reference.sortie) << nom;
  }
  const std::string page = lire(ici("p.html"));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href=\"http"), std::string::npos);
  EXPECT_NE(page.find("<mark>"), std::string::npos);
  EXPECT_NE(page.find("id=\"e2\""), std::string::npos);  // compte, third by name
  // Nothing left in its temporary folder.
  EXPECT_TRUE(fs::is_empty(ici("tmp")));
}

TEST_F(Classe, LesJustesSeulsDonnentZero) {
  justes();
  const resultat r = comparer({"--sessions", "200", "--csv", ici("c.csv"), "--classe", classe()});
  EXPECT_EQ(r.statut, accord) << r.sortie << r.erreurs;
  EXPECT_EQ(r.erreurs, "");
  EXPECT_EQ(
      verdicts_csv(lire(ici("c.csv"))),
      (std::map<std::string, std::string>{{"dossier", "identique"}, {"juste", "identique"}, {"pret", "identique"}}));
  // No --graine is given, so this also checks the default seed of 1, and that the three forms of
  // student each count once.
  EXPECT_TRUE(r.sortie.starts_with("Graine 1 : 200 sessions pour chacun des 3 etudiants de ")) << r.sortie;
  EXPECT_TRUE(fs::is_empty(ici("tmp")));
}

TEST_F(Classe, AvecLesAssainisseurs) {
  fs::copy_file(UENS_C, classe() / "juste.c");
  for (const char* f : {"vide", "liberation"}) {
    fs::copy_file(eleve(std::string("eleve_") + f + ".c"), classe() / (std::string(f) + ".c"));
  }
  const resultat r = comparer(
      {"--asan", "--sessions", "100", "--csv", ici("c.csv"), "--rapports", ici("rapports"), "--classe", classe()});
  EXPECT_EQ(r.statut, difference) << r.sortie << r.erreurs;
  // Same source, other verdict: liberation goes from "identique" to "memoire" once the sanitizers
  // watch it, while vide stays "signal".
  EXPECT_EQ(
      verdicts_csv(lire(ici("c.csv"))),
      (std::map<std::string, std::string>{{"juste", "identique"}, {"liberation", "memoire"}, {"vide", "signal"}}));
  EXPECT_NE(lire(ici("rapports") / "liberation.txt").find("AddressSanitizer: heap-use-after-free"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(ici("tmp")));
}

struct cas_refus {
  const char* nom;
  // What follows in the real message, such as the folder's path, changes with each run and is not
  // compared.
  std::string erreur;  // the start of what it writes on standard error
};

void PrintTo(const cas_refus& c, std::ostream* os) { *os << c.nom; }

// Classe already derives from testing::Test. WithParamInterface adds the parameter alone, where
// TestWithParam would bring in a second Test base.
class ClasseRefusee : public Classe, public testing::WithParamInterface<cas_refus> {};

TEST_P(ClasseRefusee, StatutDeux) {
  const std::string nom = GetParam().nom;
  fs::path dossier = classe();
  // The row "vide" needs no step of its own: SetUp leaves the class folder empty.
  if (nom == "absente") dossier = ici("absente");
  // nulle_part is never created, so the link leads nowhere.
  if (nom == "illisible_seule") fs::create_symlink(ici("nulle_part"), classe() / "lien");
  const resultat r = comparer({"--classe", dossier});
  EXPECT_EQ(r.statut, refus) << r.sortie;
  EXPECT_TRUE(r.erreurs.starts_with("uens-comparer: " + GetParam().erreur)) << r.erreurs;
}

std::string nom_refus(const testing::TestParamInfo<cas_refus>& i) { return i.param.nom; }

// The test puts "uens-comparer: " before the first line alone, so the last row writes it out for
// its second line: the entry is reported first, and then nothing is left to compare.
INSTANTIATE_TEST_SUITE_P(Classe, ClasseRefusee,
                         testing::Values(cas_refus{"absente", "pas un dossier : "},
                                         cas_refus{"vide", "aucun etudiant dans "},
                                         cas_refus{"illisible_seule",
                                                   "ignore lien : illisible\n"
                                                   "uens-comparer: aucun etudiant dans "}),
                         nom_refus);

TEST_F(Classe, UneEntreeIllisibleEstIgnoreeEtDite) {
  fs::copy_file(UENS_C, classe() / "juste.c");
  fs::create_symlink(ici("nulle_part"), classe() / "lien");
  const resultat r = comparer({"--sessions", "50", "--classe", classe()});
  // An entry that cannot be read is passed over and does not count against the class: the status
  // stays that of the students who could be compared.
  EXPECT_EQ(r.statut, accord) << r.sortie << r.erreurs;
  EXPECT_EQ(r.erreurs, "uens-comparer: ignore lien : illisible\n");
  EXPECT_NE(r.sortie.find("\njuste : identique, 50 sessions\n"), std::string::npos) << r.sortie;
}

TEST_F(Classe, UnProgrammeQuiNePeutDemarrer) {
  ecrire(classe() / "charabia", "k\n");
  // Marked as executable, but its two bytes are no format the system can load, so the failure
  // comes at the start and not in a session.
  fs::permissions(classe() / "charabia", fs::perms::owner_all);
  const resultat r = comparer({"--sessions", "5", "--csv", ici("c.csv"), "--classe", classe()});
  // A program that cannot start is its student's verdict, "demarrage", and gives the status of a
  // difference and not that of a refusal.
  EXPECT_EQ(r.statut, difference) << r.sortie << r.erreurs;
  EXPECT_EQ(verdicts_csv(lire(ici("c.csv"))), (std::map<std::string, std::string>{{"charabia", "demarrage"}}));
}

}  // namespace
