// The dialogue's second set: the last one that e, f, g, l or m read, kept
// after the command for the web page's drawing, and how many the run read.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstddef>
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
  EXPECT_EQ(texte(d.second()), GetParam().autre);
  EXPECT_TRUE(valide(d.second()));
  EXPECT_EQ(d.seconds_lus(), GetParam().lus);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Autre,
    testing::Values(cas_autre{"aucun", "a\n1 2 -1\nb\n3\ni\nj\n", "[ ]\n", 0},
                    cas_autre{"union", "a\n1 -1\ne\n4 5 -1\n", "[ 4 5 ]\n", 1},
                    cas_autre{"gardee_apres_une_commande_sans", "f\n5 4 -1\nb\n3\nk\n", "[ 5 4 ]\n", 1},
                    cas_autre{"la_derniere_de_plusieurs", "g\n1 -1\nl\n2 3 -1\nm\n6 -1\n", "[ 6 ]\n", 3},
                    cas_autre{"vide", "e\n4 -1\nm\n-1\n", "[ ]\n", 2}),
    [](const auto& info) { return std::string(info.param.nom); });

// The count that k shows, counted once and then kept as b and c change the
// set: the last one a session shows is card's for the set it ends with.
struct cas_compte {
  const char* nom;
  const char* entree;  // ends with k
};

class Compte : public testing::TestWithParam<cas_compte> {};

TEST_P(Compte, EstCeluiDeCard) {
  std::istringstream in(GetParam().entree);
  std::ostringstream out;
  dialogue d(in, out);
  while (d.etape()) {
  }
  const std::string ecran = out.str();
  const std::string marque = "Cardinalite : ";
  const std::size_t p = ecran.rfind(marque);
  ASSERT_NE(p, std::string::npos);
  const std::size_t debut = p + marque.size();
  EXPECT_EQ(ecran.substr(debut, ecran.find('\n', debut) - debut), std::to_string(card(d.courant())));
}

INSTANTIATE_TEST_SUITE_P(Cas, Compte,
                         testing::Values(cas_compte{"apres_insertions", "a\n1 2 -1\nk\nb\n3\nb\n3\nk\n"},
                                         cas_compte{"apres_le_premier_montre", "a\n1 2 3 -1\nk\nc\n1\nk\n"},
                                         cas_compte{"apres_la_tete", "a\n1 2 3 -1\nk\nc\n3\nk\n"},
                                         cas_compte{"rien_a_supprimer", "a\n1 2 -1\nk\nc\n9\nk\n"},
                                         cas_compte{"valeur_en_double", "a\n5 5 5 -1\nk\nc\n5\nc\n5\nk\n"},
                                         cas_compte{"jusqu_au_vide", "a\n4 -1\nk\nc\n4\nc\n4\nk\nb\n8\nk\n"},
                                         cas_compte{"apres_un_remplacement", "a\n1 2 -1\nk\nj\nk\ne\n60 -1\nk\n"}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
