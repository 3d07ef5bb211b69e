// The dialogue with the course's algorithms in place of the library's: every
// recorded session gives the same screens, byte for byte, as the console
// program's recording of it.
#include "definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.h"
#include "execution.h"

namespace {

std::vector<std::string> sessions() {
  std::vector<std::string> noms;
  for (const auto& f : std::filesystem::directory_iterator(SESSIONS)) {
    if (f.path().extension() == ".in") noms.push_back(f.path().stem().string());
  }
  return noms;
}

std::string lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::string derouler_avec(const std::string& entree, const algebre& a) {
  std::istringstream in(entree);
  std::ostringstream out;
  EXPECT_EQ(derouler(in, out, nullptr, a), bilan::termine);
  return std::move(out).str();
}

class Definition : public testing::TestWithParam<std::string> {};

TEST_P(Definition, MemesOctetsQueLaBibliotheque) {
  const std::string base = std::string(SESSIONS) + "/" + GetParam();
  const std::string entree = lire(base + ".in");
  const std::string attendu = lire(base + ".out");
  ASSERT_FALSE(attendu.empty());
  const std::string bibliotheque = derouler_avec(entree, algebre_bibliotheque);
  const std::string definition = derouler_avec(entree, algebre_definition);
  // Compared whole, not printed: a session is some screens long.
  EXPECT_TRUE(bibliotheque == attendu);
  EXPECT_TRUE(definition == attendu);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Definition, testing::ValuesIn(sessions()),
                         [](const auto& info) { return info.param; });

}  // namespace
