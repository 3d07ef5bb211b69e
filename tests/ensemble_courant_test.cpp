// The current set's kept text and count: after any run of changes, what it
// shows is what aff and card give of the set it holds, whether the text and
// the count were asked for at every step (kept up to date as the set changes)
// or only at the end (written again).
#include "ensemble_courant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ens_dch.h"
#include "outils.h"

namespace {

enum class action { remplacer, inserer, supprimer };

struct pas {
  action quoi;
  std::vector<std::uint16_t> valeurs;  // the new set's, or the one value
};

struct cas_texte {
  const char* nom;
  std::vector<pas> etapes;
};

void appliquer(ensemble_courant& t, const pas& p) {
  switch (p.quoi) {
    case action::remplacer:
      t.remplacer(construire(p.valeurs));
      break;
    case action::inserer:
      t.inserer(p.valeurs.at(0));
      break;
    case action::supprimer:
      t.supprimer(p.valeurs.at(0));
      break;
  }
}

void verifier(ensemble_courant& t, bool texte_aussi) {
  ASSERT_TRUE(valide(t.tete()));
  if (texte_aussi) {
    EXPECT_EQ(std::string(t.texte()), texte(t.tete()));
  }
  EXPECT_EQ(t.cardinal(), card(t.tete()));
}

class TexteCourant : public testing::TestWithParam<cas_texte> {};

TEST_P(TexteCourant, MontreLEnsembleTenuAChaquePas) {
  ensemble_courant t;
  verifier(t, true);
  for (const pas& p : GetParam().etapes) {
    appliquer(t, p);
    verifier(t, true);
  }
}

TEST_P(TexteCourant, MontreLEnsembleTenuALaFin) {
  ensemble_courant t;
  EXPECT_EQ(t.cardinal(), 0);
  for (const pas& p : GetParam().etapes) {
    appliquer(t, p);
    verifier(t, false);
  }
  verifier(t, true);
}

using enum action;

INSTANTIATE_TEST_SUITE_P(
    Cas, TexteCourant,
    testing::Values(
        cas_texte{"insertions_dans_le_vide", {{inserer, {3}}, {inserer, {1}}, {inserer, {3}}}},
        cas_texte{"tete_retiree", {{remplacer, {1, 2, 3, 4, 5}}, {supprimer, {5}}}},
        // The node before the head: supp keeps the handle.
        cas_texte{"premier_montre_retire", {{remplacer, {1, 2, 3}}, {supprimer, {1}}, {inserer, {7}}}},
        cas_texte{"au_milieu", {{remplacer, {1, 2, 3, 4, 5}}, {supprimer, {3}}, {inserer, {9}}}},
        cas_texte{"absente", {{remplacer, {1, 2}}, {supprimer, {9}}, {inserer, {4}}}},
        cas_texte{"seul_noeud", {{inserer, {8}}, {supprimer, {8}}, {supprimer, {8}}, {inserer, {2}}}},
        // The first shown holds v, but so does a node met earlier, which goes.
        cas_texte{"valeur_en_double", {{remplacer, {5, 1, 5}}, {supprimer, {5}}, {supprimer, {5}}, {supprimer, {5}}}},
        cas_texte{"grandes_valeurs", {{inserer, {65535}}, {inserer, {0}}, {inserer, {10000}}, {supprimer, {65535}}}},
        cas_texte{"remplace_par_le_vide", {{remplacer, {1, 2}}, {inserer, {3}}, {remplacer, {}}, {inserer, {4}}}}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
