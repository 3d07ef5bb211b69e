#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ens_dch.h"
#include "outils.h"

namespace {

enum class op { unio, inter, diff, comp };

// Returns: the textual form of "[ from from-1 ... to ]" or its rising form.
std::string suite(int de, int a) {
  std::string t = "[ ";
  for (int v = de;; v += de <= a ? 1 : -1) {
    t += std::to_string(v) + " ";
    if (v == a) break;
  }
  return t + "]\n";
}

std::vector<std::uint16_t> valeurs(int de, int a) {
  std::vector<std::uint16_t> v;
  for (int x = de;; x += de <= a ? 1 : -1) {
    v.push_back(static_cast<std::uint16_t>(x));
    if (x == a) break;
  }
  return v;
}

struct cas_algebre {
  const char* nom;
  op operation;
  std::vector<std::uint16_t> a;  // in insertion (display) order
  std::vector<std::uint16_t> b;
  std::string attendu;
};

void PrintTo(const cas_algebre& c, std::ostream* os) { *os << c.nom; }

class Algebre : public testing::TestWithParam<cas_algebre> {};

TEST_P(Algebre, ResultatDansLOrdreDAffichageEtArgumentsIntacts) {
  const cas_algebre& c = GetParam();
  const garde a(construire(c.a));
  const garde b(construire(c.b));
  const std::string a_avant = texte(a.s);
  const std::string b_avant = texte(b.s);
  const maillon* tete_a = a.s;
  const maillon* tete_b = b.s;

  garde r;
  switch (c.operation) {
    case op::unio:
      r.s = unio(a.s, b.s);
      break;
    case op::inter:
      r.s = inter(a.s, b.s);
      break;
    case op::diff:
      r.s = diff(a.s, b.s);
      break;
    case op::comp:
      r.s = comp(a.s);
      break;
  }
  EXPECT_TRUE(valide(r.s));
  EXPECT_EQ(texte(r.s), c.attendu);
  EXPECT_TRUE(valide(a.s));
  EXPECT_TRUE(valide(b.s));
  EXPECT_EQ(texte(a.s), a_avant);
  EXPECT_EQ(texte(b.s), b_avant);
  EXPECT_EQ(a.s, tete_a);
  EXPECT_EQ(b.s, tete_b);
  if (r.s != nullptr) {
    EXPECT_NE(r.s, a.s);
    EXPECT_NE(r.s, b.s);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ExemplesResolus, Algebre,
    testing::Values(cas_algebre{"unio_disjoints", op::unio, {1, 2, 3}, {4, 5}, "[ 3 2 1 5 4 ]\n"},
                    cas_algebre{"unio_commun", op::unio, {1, 2}, {2, 3}, "[ 2 1 3 ]\n"},
                    cas_algebre{"unio_avec_vide", op::unio, {1, 2, 3}, {}, "[ 3 2 1 ]\n"},
                    cas_algebre{"unio_du_vide", op::unio, {}, {4, 5}, "[ 5 4 ]\n"},
                    cas_algebre{"unio_deux_vides", op::unio, {}, {}, "[ ]\n"},
                    cas_algebre{"unio_doublon", op::unio, {1, 2, 1}, {3}, "[ 1 2 1 3 ]\n"},
                    cas_algebre{"inter", op::inter, {1, 2, 3, 4, 5}, {2, 4, 6}, "[ 4 2 ]\n"},
                    cas_algebre{"inter_avec_vide", op::inter, {1, 2, 3}, {}, "[ ]\n"},
                    cas_algebre{"inter_du_vide", op::inter, {}, {1, 2}, "[ ]\n"},
                    cas_algebre{"diff", op::diff, {1, 2, 3, 4, 5}, {2, 4, 6}, "[ 1 5 3 ]\n"},
                    cas_algebre{"diff_autre_ordre", op::diff, {1, 2, 3, 4, 5}, {6, 4, 2}, "[ 3 1 5 ]\n"},
                    cas_algebre{"diff_tout", op::diff, {1, 2, 3}, {1, 2, 3}, "[ ]\n"},
                    cas_algebre{"diff_avec_vide", op::diff, {1, 2, 3}, {}, "[ 3 2 1 ]\n"},
                    cas_algebre{"diff_doublon", op::diff, {1, 2, 1}, {1}, "[ 1 2 ]\n"},
                    cas_algebre{"comp", op::comp, {1, 2, 3}, {}, suite(50, 4)},
                    cas_algebre{"comp_du_vide", op::comp, {}, {}, suite(50, 1)},
                    cas_algebre{"comp_du_comp", op::comp, valeurs(50, 4), {}, "[ 3 2 1 ]\n"},
                    cas_algebre{"comp_de_ref", op::comp, valeurs(1, 50), {}, "[ ]\n"},
                    cas_algebre{"comp_hors_reference", op::comp, {60, 65535, 0}, {}, suite(50, 1)}),
    [](const testing::TestParamInfo<cas_algebre>& i) { return std::string(i.param.nom); });

struct cas_inclu {
  const char* nom;
  std::vector<std::uint16_t> a;
  std::vector<std::uint16_t> b;
  bool inclu;  // b is included in a
  bool eg;
};

void PrintTo(const cas_inclu& c, std::ostream* os) { *os << c.nom; }

class Comparaison : public testing::TestWithParam<cas_inclu> {};

TEST_P(Comparaison, InclusionEtEgalite) {
  const cas_inclu& c = GetParam();
  const garde a(construire(c.a));
  const garde b(construire(c.b));
  const std::string a_avant = texte(a.s);
  const std::string b_avant = texte(b.s);
  EXPECT_EQ(inclu(a.s, b.s), c.inclu);
  EXPECT_EQ(eg(a.s, b.s), c.eg);
  EXPECT_EQ(eg(b.s, a.s), c.eg);
  EXPECT_EQ(texte(a.s), a_avant);
  EXPECT_EQ(texte(b.s), b_avant);
}

INSTANTIATE_TEST_SUITE_P(Cas, Comparaison,
                         testing::Values(cas_inclu{"vide_dans_tout", {1, 2}, {}, true, false},
                                         cas_inclu{"rien_dans_le_vide", {}, {1}, false, false},
                                         cas_inclu{"deux_vides", {}, {}, true, true},
                                         cas_inclu{"meme_ordre_different", {1, 2}, {2, 1}, true, true},
                                         cas_inclu{"partie", {1, 2}, {1}, true, false},
                                         cas_inclu{"surensemble", {1}, {1, 2}, false, false},
                                         cas_inclu{"dernier_manque", {1, 2, 3}, {3, 2, 4}, false, false},
                                         cas_inclu{"doublons_sans_effet", {1, 2, 1}, {2, 1}, true, true},
                                         cas_inclu{"ref_et_comp_vide", valeurs(1, 50), valeurs(50, 1), true, true}),
                         [](const testing::TestParamInfo<cas_inclu>& i) { return std::string(i.param.nom); });

}  // namespace
