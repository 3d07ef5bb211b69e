// The checker's temporary folders: how they are named and locked, and which
// of those found in a temporary folder a later start removes.
#include "dossiers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Returns: the pid of a process that has ended and been reaped.
pid_t pid_disparu() {
  const pid_t p = fork();
  if (p == 0) _exit(0);
  waitpid(p, nullptr, 0);
  return p;
}

// A folder of the test's own, made by mkdtemp and removed with it.
class bac {
 public:
  bac() {
    std::string modele = testing::TempDir() + "dossiers_test.XXXXXX";
    if (mkdtemp(modele.data()) != nullptr) chemin_ = modele;
  }
  bac(const bac&) = delete;
  bac& operator=(const bac&) = delete;
  ~bac() {
    if (chemin_.filename().string().starts_with("dossiers_test.")) fs::remove_all(chemin_);
  }
  [[nodiscard]] const fs::path& chemin() const { return chemin_; }

 private:
  fs::path chemin_;
};

TEST(Dossiers, NomDeDossier) {
  long pid = 0;
  EXPECT_TRUE(nom_de_dossier("uens-comparer.1234.aZ09xy", prefixe_des_sessions, pid));
  EXPECT_EQ(pid, 1234);
  EXPECT_TRUE(nom_de_dossier("uens-comparer-classe.7.abcdef", prefixe_de_la_classe, pid));
  EXPECT_EQ(pid, 7);
  for (const char* nom :
       {"uens-comparer.XXXXXX", "uens-comparer.1234.abcde", "uens-comparer.1234.abcdefg", "uens-comparer.1234.abc-ef",
        "uens-comparer.0123.abcdef", "uens-comparer..abcdef", "uens-comparer.99999999999.abcdef",
        "uens-comparer-classe.12.abcdef", "autre.12.abcdef", "uens-comparer.12.abcdef/", "uens-comparer"}) {
    EXPECT_FALSE(nom_de_dossier(nom, prefixe_des_sessions, pid)) << nom;
  }
}

TEST(Dossiers, NommeVerrouilleEtRetire) {
  const bac b;
  ASSERT_FALSE(b.chemin().empty());
  const std::string tmp = b.chemin().string();
  setenv("TMPDIR", tmp.c_str(), 1);
  std::string chemin;
  {
    const dossier_temporaire d(prefixe_des_sessions);
    chemin = d.chemin();
    unsetenv("TMPDIR");
    long pid = 0;
    EXPECT_EQ(fs::path(chemin).parent_path(), b.chemin());
    ASSERT_TRUE(nom_de_dossier(fs::path(chemin).filename().string(), prefixe_des_sessions, pid)) << chemin;
    EXPECT_EQ(pid, getpid());
    // Another open of it cannot take its lock while it lives.
    const int fd = open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    fs::create_directories(fs::path(chemin) / "sous" / "dossier");
    std::ofstream(fs::path(chemin) / "fichier") << "x";
    EXPECT_TRUE(d.vider());
    EXPECT_TRUE(fs::is_directory(chemin));
    EXPECT_TRUE(fs::is_empty(chemin));
  }
  EXPECT_FALSE(fs::exists(chemin));
}

TEST(Dossiers, SeulsLesAbandonnesDeCetUtilisateurSontRetires) {
  const bac b;
  ASSERT_FALSE(b.chemin().empty());
  const fs::path& d = b.chemin();
  const std::string mort = std::to_string(pid_disparu());
  const std::string vivant = std::to_string(getppid());
  // Left by a checker that is gone: removed, without following what they hold.
  fs::create_directories(d / ("uens-comparer." + mort + ".abcdef") / "sous");
  fs::create_directories(d / ("uens-comparer-classe." + mort + ".ABC123"));
  fs::create_directories(d / "ailleurs");
  std::ofstream(d / "ailleurs" / "garde") << "x";
  fs::create_directory_symlink(d / "ailleurs", d / ("uens-comparer." + mort + ".abcdef") / "lien");
  // Not the checker's, or not abandoned: kept.
  const std::vector<std::string> gardes{"uens-comparer." + vivant + ".abcdef",
                                        "uens-comparer." + mort + ".verrou",
                                        "uens-comparer." + mort + ".abcde",
                                        "uens-comparer.XXXXXX",
                                        "uens-comparer." + mort + ".lien00",
                                        "uens-comparer." + mort + ".texte0",
                                        "autre." + mort + ".abcdef"};
  for (const std::string& g : gardes) {
    if (!g.ends_with("lien00") && !g.ends_with("texte0")) fs::create_directories(d / g);
  }
  fs::create_directory_symlink(d / "ailleurs", d / ("uens-comparer." + mort + ".lien00"));
  std::ofstream(d / ("uens-comparer." + mort + ".texte0")) << "x";
  // Its lock held by a checker of another pid namespace, which this one cannot see.
  const int verrou = open((d / ("uens-comparer." + mort + ".verrou")).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(verrou, 0);
  ASSERT_EQ(flock(verrou, LOCK_EX | LOCK_NB), 0);

  EXPECT_EQ(retirer_les_dossiers_abandonnes(d.string()), 2);
  close(verrou);
  EXPECT_FALSE(fs::exists(d / ("uens-comparer." + mort + ".abcdef")));
  EXPECT_FALSE(fs::exists(d / ("uens-comparer-classe." + mort + ".ABC123")));
  EXPECT_TRUE(fs::exists(d / "ailleurs" / "garde"));
  for (const std::string& g : gardes) EXPECT_TRUE(fs::exists(fs::symlink_status(d / g))) << g;
  // Once the lock is let go, that one goes too.
  EXPECT_EQ(retirer_les_dossiers_abandonnes(d.string()), 1);
  EXPECT_FALSE(fs::exists(d / ("uens-comparer." + mort + ".verrou")));
  EXPECT_EQ(retirer_les_dossiers_abandonnes((d / "inexistant").string()), 0);
}

}  // namespace
