// The current set's kept text and count: after any run of changes, what it
// shows is what aff and card give of the set it holds, whether the text and
// the count were asked for at every step (kept up to date as the set changes,
// derived from the set before and the second set after the algebra) or only
// at the end (written again).
#include "ensemble_courant.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ens_dch.h"
#include "outils.h"

namespace {

enum class action { remplacer, inserer, supprimer, unir, intersecter, soustraire, completer };

struct pas {
  action quoi;
  std::vector<std::uint16_t> valeurs;  // the new set's, the one value, or the second set's
};

struct cas_texte {
  const char* nom;
  std::vector<pas> etapes;
};

// The two ways the dialogue makes the algebra's results: apart, as unio
// does, or of the set's own nodes, as unio_sur does.
enum class mode { copie, sur_place };

// Effects: makes the result of operation, or of sur_place, on the set and
// the second set, built from valeurs, the set, as the dialogue does.
void combiner(ensemble_courant& t, const std::vector<std::uint16_t>& valeurs, mode m,
              ens (*operation)(const maillon*, const maillon*), ensemble_courant::sur_place sur_place,
              void (ensemble_courant::*prendre)(ens, const maillon*),
              void (ensemble_courant::*changer)(ensemble_courant::sur_place, const maillon*)) {
  const garde b(construire(valeurs));
  if (m == mode::sur_place) {
    (t.*changer)(sur_place, b.s);
  } else {
    (t.*prendre)(operation(t.tete(), b.s), b.s);
  }
}

void appliquer(ensemble_courant& t, const pas& p, mode m) {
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
    case action::unir:
      combiner(t, p.valeurs, m, unio, unio_sur, &ensemble_courant::unir, &ensemble_courant::unir);
      break;
    case action::intersecter:
      combiner(t, p.valeurs, m, inter, inter_sur, &ensemble_courant::intersecter, &ensemble_courant::intersecter);
      break;
    case action::soustraire:
      combiner(t, p.valeurs, m, diff, diff_sur, &ensemble_courant::soustraire, &ensemble_courant::soustraire);
      break;
    case action::completer:
      t.completer(comp(t.tete()));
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

// The text derived from every set on, and only from the dialogue's size on.
const std::vector<std::size_t> seuils{0, ensemble_courant::seuil_par_defaut};

TEST_P(TexteCourant, MontreLEnsembleTenuAChaquePas) {
  for (const mode m : {mode::copie, mode::sur_place}) {
    for (const std::size_t seuil : seuils) {
      SCOPED_TRACE(testing::Message() << (m == mode::copie ? "copie" : "sur place") << ", seuil " << seuil);
      ensemble_courant t(seuil);
      verifier(t, true);
      for (const pas& p : GetParam().etapes) {
        appliquer(t, p, m);
        verifier(t, true);
      }
    }
  }
}

TEST_P(TexteCourant, MontreLEnsembleTenuALaFin) {
  for (const mode m : {mode::copie, mode::sur_place}) {
    for (const std::size_t seuil : seuils) {
      SCOPED_TRACE(testing::Message() << (m == mode::copie ? "copie" : "sur place") << ", seuil " << seuil);
      ensemble_courant t(seuil);
      EXPECT_EQ(t.cardinal(), 0);
      for (const pas& p : GetParam().etapes) {
        appliquer(t, p, m);
        verifier(t, false);
      }
      verifier(t, true);
    }
  }
}

// n values from debut on, each pas apart modulo 65,536, some twice.
std::vector<std::uint16_t> grand(std::size_t n, std::uint16_t debut, std::uint16_t pas) {
  std::vector<std::uint16_t> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<std::uint16_t>(debut + (i % (n - 7)) * pas));
  return v;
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
        cas_texte{"remplace_par_le_vide", {{remplacer, {1, 2}}, {inserer, {3}}, {remplacer, {}}, {inserer, {4}}}},
        cas_texte{"union_ajoute_apres_la_copie", {{remplacer, {1, 2, 3}}, {unir, {4, 5}}, {inserer, {6}}}},
        cas_texte{"union_sans_ajout", {{remplacer, {1, 2}}, {unir, {2, 1}}, {unir, {}}}},
        cas_texte{"union_au_vide", {{unir, {4, 5}}, {unir, {}}, {remplacer, {}}, {unir, {}}}},
        cas_texte{"union_de_valeurs_en_double", {{remplacer, {1, 2, 1}}, {unir, {3, 1}}, {supprimer, {1}}}},
        cas_texte{"intersection", {{remplacer, {1, 2, 3, 4, 5}}, {intersecter, {2, 4, 6}}, {inserer, {9}}}},
        cas_texte{"intersection_vide", {{remplacer, {1, 2}}, {intersecter, {}}, {intersecter, {1}}}},
        cas_texte{"intersection_de_valeurs_en_double", {{remplacer, {7, 3, 7, 1000, 7}}, {intersecter, {7, 1000}}}},
        cas_texte{"difference_dans_l_ordre_de_b", {{remplacer, {1, 2, 3, 4, 5}}, {soustraire, {2, 4, 6}}}},
        cas_texte{"difference_qui_revient_au_debut", {{remplacer, {1, 2, 3, 4, 5}}, {soustraire, {6, 4, 2}}}},
        cas_texte{"difference_de_tout", {{remplacer, {1, 2, 3}}, {soustraire, {3, 1, 2}}, {soustraire, {1}}}},
        cas_texte{"difference_de_la_tete", {{remplacer, {1, 2, 3}}, {soustraire, {1}}, {soustraire, {}}}},
        // Which node each value takes depends on where the last removal left the head.
        cas_texte{"difference_de_valeurs_en_double",
                  {{remplacer, {5, 1, 5, 2, 5, 1}}, {soustraire, {1, 5}}, {inserer, {5}}, {soustraire, {5, 2}}}},
        cas_texte{"difference_apres_la_tete", {{remplacer, {1, 2, 1, 3, 2}}, {soustraire, {2, 1}}}},
        cas_texte{"complement", {{remplacer, {1, 2, 3}}, {completer, {}}, {completer, {}}}},
        cas_texte{"complement_du_vide_et_de_la_reference", {{completer, {}}, {completer, {}}, {completer, {}}}},
        cas_texte{"complement_hors_de_la_reference", {{remplacer, {60000, 3, 3, 50, 51}}, {completer, {}}}},
        cas_texte{"chaine",
                  {{remplacer, {10, 20, 30}},
                   {unir, {1, 2, 30}},
                   {supprimer, {20}},
                   {inserer, {20}},
                   {soustraire, {2, 10}},
                   {inserer, {65535}},
                   {intersecter, {65535, 1, 30}},
                   {completer, {}},
                   {supprimer, {4}},
                   {unir, {4, 7}},
                   {soustraire, {50, 4}},
                   {completer, {}},
                   {inserer, {4}}}},
        // Past the dialogue's size, where it derives its text too.
        cas_texte{"grand_ensemble",
                  {{remplacer, grand(300, 40000, 7)},
                   {unir, {1, 40000, 2, 40007}},
                   {soustraire, {40014, 2, 40000, 9, 40014}},
                   {supprimer, {40021}},
                   {inserer, {40021}},
                   {soustraire, grand(40, 40000, 7)},
                   {intersecter, grand(120, 40007, 14)},
                   {unir, grand(200, 40000, 3)},
                   {completer, {}},
                   {unir, grand(150, 10, 1)},
                   {soustraire, {10, 11, 12}}}}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
