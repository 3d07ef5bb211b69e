// A class's folder read into students, and the compiler's command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classe.h"

namespace {

namespace fs = std::filesystem;

// Checks how a class's folder becomes a list of students and how the compiler's command is built.
// The first test lays out entries of several kinds in a folder named by pid, so that runs side by
// side do not collide, and expects each one to end up as a student or as set aside. The others
// cover a folder that does not exist and the choice between given, default and environment
// settings.
TEST(LectureClasse, ChaqueSorteDEntree) {
  const fs::path d = fs::path(testing::TempDir()) / ("lecture_classe_" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d / "dossier");
  fs::create_directories(d / "sans_sources");
  std::ofstream(d / "dossier" / "a.c") << "int main(void) { return 0; }\n";
  std::ofstream(d / "dossier" / "a.h") << "\n";
  std::ofstream(d / "seul.c") << "int main(void) { return 0; }\n";
  std::ofstream(d / "pret") << "#!/bin/sh\n";
  fs::permissions(d / "pret", fs::perms::owner_all);
  std::ofstream(d / "notes.txt") << "\n";
  std::ofstream(d / "dossier.c") << "\n";  // the same name as the folder
  fs::create_symlink(d / "nulle_part", d / "lien");
  const lecture_classe l = lire_classe(d.string());
  ASSERT_FALSE(l.erreur);
  std::vector<std::string> noms;
  for (const eleve& e : l.eleves) noms.push_back(e.nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"dossier", "pret", "seul"}));
  ASSERT_EQ(l.eleves.size(), 3U);
  EXPECT_EQ(l.eleves[1].sorte, sorte_d_eleve::programme);
  EXPECT_EQ(l.eleves[2].sorte, sorte_d_eleve::source);
  std::vector<std::string> ecartees;
  for (const ecartee& e : l.ecartees) ecartees.push_back(e.nom);
  // Seven entries less three students leave four. The one not named below is whichever of the
  // folder and dossier.c lost the name they share.
  EXPECT_EQ(ecartees.size(), 4U);
  for (const char* n : {"lien", "notes.txt", "sans_sources"}) {
    EXPECT_NE(std::find(ecartees.begin(), ecartees.end(), n), ecartees.end()) << n;
  }
  fs::remove_all(d);
}

TEST(LectureClasse, PasUnDossier) {
  EXPECT_EQ(lire_classe("/inexistant/classe").erreur, "pas un dossier : /inexistant/classe");
}

TEST(LectureClasse, LeCompilateurEtSesOptions) {
  EXPECT_EQ(compilateur("clang -m64", std::nullopt, false),
            (std::vector<std::string>{"clang", "-m64", "-O2", "-std=c11"}));
  // Given options replace the default -O2 -std=c11, and runs of spaces or tabs only separate
  // words, so an empty string means no option at all.
  EXPECT_EQ(compilateur("gcc", "  -O0\t-g ", false), (std::vector<std::string>{"gcc", "-O0", "-g"}));
  EXPECT_EQ(compilateur("gcc", "", true),
            (std::vector<std::string>{"gcc", "-fsanitize=address,undefined", "-fno-omit-frame-pointer", "-g"}));
  // CC counts when no compiler is given, and cc when CC is unset too. The variable belongs to the
  // whole process, hence its removal.
  setenv("CC", "tcc", 1);
  EXPECT_EQ(compilateur(std::nullopt, "", false), std::vector<std::string>{"tcc"});
  unsetenv("CC");
  EXPECT_EQ(compilateur(std::nullopt, "", false), std::vector<std::string>{"cc"});
}

}  // namespace
