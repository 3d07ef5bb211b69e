// The dialogue's second set: the last one that e, f, g, l or m read, kept
// after the command for the web page's drawing, and how many the run read.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "ens_dch.h"

namespace {

struct cas_autre {
  const char* nom;
  const char* entree;
  const char* autre;  // as aff writes it
  std::uint32_t lus;
};

std::string texte(ens s) {
  std::ostringstream out;
  aff(s, out);
  return out.str();
}

class Autre : public testing::TestWithParam<cas_autre> {};

TEST_P(Autre, EstLeDernierSecondEnsembleLu) {
  std::istringstream in(GetParam().entree);
  std::ostringstream out;
  dialogue d(in, out);
  while (d.etape()) {
  }
  EXPECT_EQ(texte(d.autre()), GetParam().autre);
  EXPECT_TRUE(valide(d.autre()));
  EXPECT_EQ(d.autres_lus(), GetParam().lus);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Autre,
    testing::Values(cas_autre{"aucun", "a\n1 2 -1\nb\n3\ni\nj\n", "[ ]\n", 0},
                    cas_autre{"union", "a\n1 -1\ne\n4 5 -1\n", "[ 4 5 ]\n", 1},
                    cas_autre{"gardee_apres_une_commande_sans", "f\n5 4 -1\nb\n3\nk\n", "[ 5 4 ]\n", 1},
                    cas_autre{"la_derniere_de_plusieurs", "g\n1 -1\nl\n2 3 -1\nm\n6 -1\n", "[ 6 ]\n", 3},
                    cas_autre{"vide", "e\n4 -1\nm\n-1\n", "[ ]\n", 2}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
