/*
 * Checks the text form of rings and the reading of integers and sets from a stream. Expected text
 * is compared whole, brackets, spaces and newline included. The two reading functions run over
 * tables of cases, which compare both the result and the characters left in the stream, so that a
 * read that takes one character too many fails. The tests of the default streams swap the buffer
 * of std::cout or std::cin for a local one and put the old one back before they compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "ens_dch.h"
#include "outils.h"

namespace {

TEST(Aff, FormeTextuelle) {
  EXPECT_EQ(texte(nullptr), "[ ]\n");
  const garde sept(sing(7));
  EXPECT_EQ(texte(sept.s), "[ 7 ]\n");
  const garde grands(construire({65535, 0, 10000}));
  EXPECT_EQ(texte(grands.s), "[ 65535 0 10000 ]\n");
  // Values on both sides of each change in digit count, from one digit to four.
  const garde longueurs(construire({9, 10, 99, 100, 999, 1000, 9999}));
  EXPECT_EQ(texte(longueurs.s), "[ 9 10 99 100 999 1000 9999 ]\n");
}

TEST(Aff, UnLongAnneauSurUneSeuleLigne) {
  garde s;
  std::string attendu = "[ ";
  for (std::uint32_t i = 0; i < 3000; ++i) {
    // The 3000 values run from 60000 to 62999, six characters each with the space, so the expected
    // line is 18004 characters long with its brackets and newline.
    s.s = ins(s.s, static_cast<std::uint16_t>(60000 + i % 5000));
    attendu += std::to_string(60000 + i % 5000) + " ";
  }
  EXPECT_EQ(texte(s.s), attendu + "]\n");
}

TEST(Aff, ChaqueValeurEnDecimal) {
  garde s;
  std::string attendu = "[ ";
  // The counter is wider than the values: a 16-bit one would wrap from 65535 to 0 and the loop
  // would never end.
  for (std::uint32_t v = 0; v < 65536; ++v) {
    s.s = ins(s.s, static_cast<std::uint16_t>(v));
    attendu += std::to_string(v) + " ";
  }
  EXPECT_EQ(texte(s.s), attendu + "]\n");
}

TEST(Aff, SurLaSortieStandardParDefaut) {
  const garde s(construire({1, 2}));
  std::ostringstream capture;
  // The old buffer must be put back before capture is destroyed, or std::cout would keep a pointer
  // to a dead buffer. The words written around the call show that the ring's text lands in order
  // with the stream's other output.
  std::streambuf* avant_capture = std::cout.rdbuf(capture.rdbuf());
  std::cout << "avant ";
  aff(s.s);
  std::cout << "apres";
  std::cout.rdbuf(avant_capture);
  EXPECT_EQ(capture.str(), "avant [ 1 2 ]\napres");
}

struct cas_lirent {
  const char* nom;
  const char* entree;
  lecture attendu;
  std::int32_t x;     // the value read, when attendu is lecture::entier
  const char* reste;  // what the read leaves unread
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a case would be printed as raw bytes.
void PrintTo(const cas_lirent& c, std::ostream* os) { *os << c.nom; }

class Lirent : public testing::TestWithParam<cas_lirent> {};

TEST_P(Lirent, LitCommePourcentD) {
  const cas_lirent& c = GetParam();
  std::istringstream in(c.entree);
  // No case expects -77, so a read that gives no integer yet writes to x is caught.
  std::int32_t x = -77;
  EXPECT_EQ(lirent(in, x), c.attendu);
  EXPECT_EQ(x, c.attendu == lecture::entier ? c.x : -77);
  in.clear();
  // The iterator takes characters straight from the buffer and skips no blanks, so an unread space
  // or newline counts.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.reste);
}

// A sign is consumed even when no digit follows: "- 1" leaves " 1", and "+-1" leaves "-1". What
// comes next decides the result: another character gives pas_entier, the end of input gives fin.
// Numbers out of range stop at the nearest 32-bit limit, with all their digits consumed.
INSTANTIATE_TEST_SUITE_P(
    Cas, Lirent,
    testing::Values(cas_lirent{"simple", "42\n", lecture::entier, 42, "\n"},
                    cas_lirent{"blancs_avant", " \t\n\v\f\r7 x", lecture::entier, 7, " x"},
                    cas_lirent{"signe_plus", "+5,", lecture::entier, 5, ","},
                    cas_lirent{"negatif", "-1\n", lecture::entier, -1, "\n"},
                    cas_lirent{"zeros_en_tete", "0007a", lecture::entier, 7, "a"},
                    cas_lirent{"max", "2147483647 ", lecture::entier, 2147483647, " "},
                    cas_lirent{"min", "-2147483648 ", lecture::entier, -2147483647 - 1, " "},
                    cas_lirent{"sature_haut", "99999999999\n", lecture::entier, 2147483647, "\n"},
                    cas_lirent{"sature_bas", "-99999999999\n", lecture::entier, -2147483647 - 1, "\n"},
                    cas_lirent{"tres_long", "123456789012345678901234567890x", lecture::entier, 2147483647, "x"},
                    cas_lirent{"fin_apres_chiffres", "12", lecture::entier, 12, ""},
                    cas_lirent{"lettre", "  x1", lecture::pas_entier, 0, "x1"},
                    cas_lirent{"signe_seul", "- 1", lecture::pas_entier, 0, " 1"},
                    cas_lirent{"deux_signes", "+-1", lecture::pas_entier, 0, "-1"},
                    cas_lirent{"octet_haut", "\xE0", lecture::pas_entier, 0, "\xE0"},
                    cas_lirent{"vide", "", lecture::fin, 0, ""},
                    cas_lirent{"blancs_seuls", " \n ", lecture::fin, 0, ""},
                    cas_lirent{"signe_puis_fin", "  -", lecture::fin, 0, ""}),
    [](const testing::TestParamInfo<cas_lirent>& i) { return std::string(i.param.nom); });

struct cas_lirens {
  const char* nom;
  const char* entree;
  const char* attendu;
  const char* reste;
};

void PrintTo(const cas_lirens& c, std::ostream* os) { *os << c.nom; }

class Lirens : public testing::TestWithParam<cas_lirens> {};

TEST_P(Lirens, GardeUneFoisChaqueValeurDeUnACinquante) {
  const cas_lirens& c = GetParam();
  std::istringstream in(c.entree);
  const garde s(lirens(in));
  EXPECT_TRUE(valide(s.s));
  EXPECT_EQ(texte(s.s), c.attendu);
  in.clear();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.reste);
}

// Zero or a negative value ends the list, and one blank after it is consumed too: "4 -1 hh" leaves
// "hh". Values above 50, repeats and non-integers are passed over. In "bornes", 65536 cut to 16
// bits before the range check would become 0 and end the list early, leaving 65537 unread.
INSTANTIATE_TEST_SUITE_P(Cas, Lirens,
                         testing::Values(cas_lirens{"une_ligne", "3 1 2 -1\nq", "[ 3 1 2 ]\n", "q"},
                                         cas_lirens{"doublon_hors_borne_et_zero", "3 1 2 1 60 0\n", "[ 3 1 2 ]\n", ""},
                                         cas_lirens{"moins_un_d_abord", "-1\nx", "[ ]\n", "x"},
                                         cas_lirens{"zero_d_abord", "0\n", "[ ]\n", ""},
                                         cas_lirens{"virgules", "5,6,7,-1\n", "[ 5 6 7 ]\n", ""},
                                         cas_lirens{"plusieurs_lignes", "3\n1\n\n  2\n-1\n", "[ 3 1 2 ]\n", ""},
                                         cas_lirens{"bornes", "1 50 51 65536 65537 -1\n", "[ 1 50 ]\n", ""},
                                         cas_lirens{"blanc_apres_la_fin", "4 -1 hh\n", "[ 4 ]\n", "hh\n"},
                                         cas_lirens{"fin_collee_a_la_fin", "4 -1", "[ 4 ]\n", ""},
                                         cas_lirens{"non_entier_au_milieu", "4 x 5 -1\n", "[ 4 5 ]\n", ""},
                                         cas_lirens{"non_entier_d_abord", "x 3 -1\n", "[ 3 ]\n", ""},
                                         cas_lirens{"mots", "abc 9 -1\n", "[ 9 ]\n", ""},
                                         cas_lirens{"signe_seul", "- 8 -1\n", "[ 8 ]\n", ""},
                                         cas_lirens{"sature_termine", "2 -99999999999 5 -1\n", "[ 2 ]\n", "5 -1\n"},
                                         cas_lirens{"fin_en_cours", "1 2 3", "[ 1 2 3 ]\n", ""},
                                         cas_lirens{"fin_apres_blanc", "1 2 ", "[ 1 2 ]\n", ""},
                                         cas_lirens{"entree_vide", "", "[ ]\n", ""},
                                         cas_lirens{"junk_seul", "xyz", "[ ]\n", ""}),
                         [](const testing::TestParamInfo<cas_lirens>& i) { return std::string(i.param.nom); });

TEST(Lirens, DepuisLEntreeStandardParDefaut) {
  std::istringstream source("2 4 -1\n");
  std::streambuf* avant_capture = std::cin.rdbuf(source.rdbuf());
  const garde s(lirens());
  std::cin.rdbuf(avant_capture);
  EXPECT_EQ(texte(s.s), "[ 2 4 ]\n");
}

TEST(Lirens, VideLeFluxLieAvantDeLire) {
  struct compteur : std::stringbuf {
    int syncs = 0;
    // Flushing a stream calls its buffer's sync, so this counts flushes; the 0 after the comma
    // reports success.
    int sync() override { return ++syncs, 0; }
  } sortie;
  std::ostream invite(&sortie);
  std::istringstream in("1 -1\n");
  // A string stream is tied to nothing by default; the tie makes input operations on it flush
  // invite first, as std::cin does with std::cout.
  in.tie(&invite);
  const garde s(lirens(in));
  // A lower bound, since each further read may flush again.
  EXPECT_GE(sortie.syncs, 1);
  EXPECT_EQ(texte(s.s), "[ 1 ]\n");
}

}  // namespace
