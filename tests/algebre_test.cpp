/*
 * Checks the ring operations on values, on structure and on what they leave of their arguments.
 * Two groups of tests compare with answers written in tables, the exact text for the algebra and
 * booleans for inclusion and equality; a third repeats comparisons that can stop early and looks
 * for effects on the next one. The last group has no written answers: fixed and random rings go
 * through comparer_a_la_reference, which sets the library beside the plain algorithms of simple
 * and then, through comparer_sur_place, the operations that reuse a's nodes beside those that
 * copy. Order matters throughout, since construire takes values in display order while avant lists
 * them from the head, which is shown last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ens_dch.h"
#include "outils.h"
#include "simple.h"

namespace {

// Lets one table mix the operations of two sets with comp, which takes a single one: its rows
// leave b empty and the test ignores it.
enum class op { unio, inter, diff, comp };

// Returns: the textual form of "[ from from-1 ... to ]" or its rising form.
std::string suite(int de, int a) {
  std::string t = "[ ";
  // The loop has no condition because both ends are included: the test for a comes after the value
  // is written, so suite(50, 4) gives the 47 values from 50 down to 4, and equal ends give one
  // value. An empty text cannot be had from it.
  for (int v = de;; v += de <= a ? 1 : -1) {
    t += std::to_string(v) + " ";
    if (v == a) break;
  }
  return t + "]\n";
}

// Both ends are included and the direction follows from them: valeurs(1, 50) rises and valeurs(50,
// 4) falls. The result has at least one value, and both ends must lie from 0 to 65535 to survive
// the cast.
std::vector<std::uint16_t> valeurs(int de, int a) {
  std::vector<std::uint16_t> v;
  for (int x = de;; x += de <= a ? 1 : -1) {
    v.push_back(static_cast<std::uint16_t>(x));
    if (x == a) break;
  }
  return v;
}

struct cas_algebre {
  // Also serves as the end of the test's name, so it must be unique in its table and keep to
  // letters, digits and underscores, as GoogleTest requires.
  const char* nom;
  op operation;
  std::vector<std::uint16_t> a;  // in insertion (display) order
  std::vector<std::uint16_t> b;
  // The whole line as aff writes it, line end included, so that a result with the right members in
  // another order, or with another head, fails.
  std::string attendu;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const cas_algebre& c, std::ostream* os) { *os << c.nom; }

class Algebre : public testing::TestWithParam<cas_algebre> {};

TEST_P(Algebre, ResultatDansLOrdreDAffichageEtArgumentsIntacts) {
  const cas_algebre& c = GetParam();
  const garde a(construire(c.a));
  const garde b(construire(c.b));
  // Taken before the operation runs, to be compared with the same rings once it has returned.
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
  // An empty set is a null head, so an empty result may well equal an empty argument. Any other
  // result must be a ring of its own, even where the values call for no change, as in a union with
  // the empty set.
  if (r.s != nullptr) {
    EXPECT_NE(r.s, a.s);
    EXPECT_NE(r.s, b.s);
  }
}

// The orders follow from inserting in forward order: {1, 2, 3} is walked 3, 2, 1, so a copy shows
// "3 2 1". In diff, a removal moves the head to the successor of the removed node, which is why
// the order of b shows in the result. For "diff", the copy is 5 4 3 2 1 with 1 as head; removing 4
// makes 5 the head, giving 3 2 1 5, and removing 2 makes 3 the head, giving 1 5 3. With b
// reversed, 2 goes first and the end is 3 1 5.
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
  // Means inclusion both ways, so neither order nor repeats count: {1, 2, 1} equals {2, 1}.
  bool eg;
};

void PrintTo(const cas_inclu& c, std::ostream* os) { *os << c.nom; }

class Comparaison : public testing::TestWithParam<cas_inclu> {};

// Equality is asked in both directions with one expected answer, as it is symmetric. Inclusion is
// not, so it is asked one way only, and the reverse has a row of its own: {1} lies in {1, 2} under
// "partie", but not the other way round under "surensemble".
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

// A comparison that stops before it has looked at every value must still
// leave nothing behind that the next one could take for a value held: a
// large ring, then [ 5 ] against [ 5 v ] for a value v that the large ring
// held, on both sides of where clearing the whole map becomes cheaper.
struct cas_arret {
  const char* nom;
  int taille;                    // the large ring holds 1000 to 1000 + taille - 1
  std::vector<std::uint16_t> b;  // the ring tested against it
};

void PrintTo(const cas_arret& c, std::ostream* os) { *os << c.nom; }

class ApresUnArret : public testing::TestWithParam<cas_arret> {};

// The large ring's values all start at 1000, so 5 and v differ and the two small sets can be
// neither included nor equal. A true answer would mean that v was still taken for a value held
// from an earlier comparison.
TEST_P(ApresUnArret, LaComparaisonSuivanteNeVoitRienDuGrandAnneau) {
  const cas_arret& c = GetParam();
  const garde grand(construire(valeurs(1000, 1000 + c.taille - 1)));
  const garde b(construire(c.b));
  const garde cinq(construire({5}));
  // The large comparisons are repeated for each v, so that each value is tried just after a fresh
  // run of them, and not only after a first one whose traces the small comparisons might have
  // cleared.
  for (const std::uint16_t v : avant(grand.s)) {
    ASSERT_EQ(inclu(grand.s, b.s), simple::inclu(grand.s, b.s));
    ASSERT_EQ(eg(b.s, grand.s), simple::eg(b.s, grand.s));
    const garde cinq_et_v(construire({v, 5}));
    // An ASSERT ends the test at the first wrong value, where up to 3000 turns could each report
    // one; the streamed v tells which it was.
    ASSERT_FALSE(inclu(cinq.s, cinq_et_v.s)) << v;
    ASSERT_FALSE(eg(cinq.s, cinq_et_v.s)) << v;
  }
}

// With 20 the large ring holds 1000 to 1019 and its head is 1019; with 3000 it holds 1000 to 3999
// and its head is 3999. The rows with 7, which neither ring holds, make inclusion false, and the
// others make it true. Equality is false in all of them, since b has three values at most.
INSTANTIATE_TEST_SUITE_P(Cas, ApresUnArret,
                         testing::Values(cas_arret{"petit_trouve_a_la_tete", 20, {1019}},
                                         cas_arret{"petit_trouve_au_milieu", 20, {1019, 1010}},
                                         cas_arret{"petit_manque_a_la_fin", 20, {1019, 1003, 7}},
                                         cas_arret{"grand_trouve_au_milieu", 3000, {3999, 2500}},
                                         cas_arret{"grand_trouve_au_bout", 3000, {3999, 1000}},
                                         cas_arret{"grand_manque_a_la_fin", 3000, {3999, 1500, 7}}),
                         [](const testing::TestParamInfo<cas_arret>& i) { return std::string(i.param.nom); });

}  // namespace

namespace {

// Returns: a new ring with s's values in the same forward order from the
// same head's value.
ens dupliquer(const maillon* s) {
  // The view gives display order, which is the order construire expects. Passing the values in
  // forward order would turn the ring round: one shown as 1 2 3 would come out as 3 2 1, with
  // another head.
  const ens_dch::affichage v(s);
  return construire({v.begin(), v.end()});
}

// The operations made of a's own nodes against those that copy it, on a
// copy of a: the same values in forward order from the same head, b
// untouched; then with b a itself, and a node of a's ring past its head.
void comparer_sur_place(const maillon* a, const maillon* b) {
  // The two signatures show the difference in ownership: sur_place takes over its first ring and
  // returns the head of what it becomes, while copie only reads both.
  struct operation {
    const char* nom;
    ens (*sur_place)(ens, const maillon*);
    ens (*copie)(const maillon*, const maillon*);
  };
  const std::array<operation, 3> operations{{
      {"unio_sur", unio_sur, unio},
      {"inter_sur", inter_sur, inter},
      {"diff_sur", diff_sur, diff},
  }};
  const std::vector<std::uint16_t> b_avant = avant(b);
  for (const operation& o : operations) {
    // A fresh copy for each operation, because the operation uses it up and a itself must stay
    // whole for the next one.
    garde c(dupliquer(a));
    ASSERT_EQ(avant(c.s), avant(a));
    const garde attendu(o.copie(a, b));
    // The result must replace the head that was passed in, which the operation may have moved or
    // removed. Even with an empty b, diff_sur on 1 2 3 has to end as 3 2 1, with the head on 1
    // rather than 3.
    c.s = o.sur_place(c.s, b);
    EXPECT_TRUE(valide(c.s)) << o.nom;
    EXPECT_EQ(avant(c.s), avant(attendu.s)) << o.nom;
    EXPECT_EQ(avant(b), b_avant) << o.nom;

    // The second set now shares its nodes with the ring being changed, so an operation that
    // altered links or values before it had finished reading them would go wrong here. For the
    // same reason the second set cannot be expected to stay untouched.
    for (const bool tete : {true, false}) {
      garde soi(dupliquer(a));
      // An empty ring has no node to take suiv from.
      if (soi.s == nullptr) continue;
      // Computed from a, which stays intact, with the operand at the same place in the ring as in
      // the call below: the head, or the node after it. In a ring of one node the two are the
      // same.
      const garde sur_soi(o.copie(a, tete ? a : a->suiv));
      soi.s = o.sur_place(soi.s, tete ? soi.s : soi.s->suiv);
      EXPECT_TRUE(valide(soi.s)) << o.nom << (tete ? " on itself" : " on a node past its head");
      EXPECT_EQ(avant(soi.s), avant(sur_soi.s)) << o.nom << (tete ? " on itself" : " on a node past its head");
    }
  }
}

// Each operation against the plain algorithm: the same values in forward
// order from the same head (so the same ring in both directions), and the
// arguments untouched.
void comparer_a_la_reference(ens a, ens b) {
  const std::vector<std::uint16_t> a_avant = avant(a);
  const std::vector<std::uint16_t> b_avant = avant(b);
  struct operation {
    const char* nom;
    ens (*bibliotheque)(const maillon*, const maillon*);
    ens (*reference)(const maillon*, const maillon*);
  };
  // comp is wrapped to fit the signature of the others, and appears twice so that the complement
  // of each argument is checked. The lambdas capture nothing, as they must to convert to function
  // pointers.
  const std::array<operation, 5> operations{{
      {"unio", unio, simple::unio},
      {"inter", inter, simple::inter},
      {"diff", diff, simple::diff},
      {"comp", [](const maillon* x, const maillon* /*y*/) { return comp(x); },
       [](const maillon* x, const maillon* /*y*/) { return simple::comp(x); }},
      {"comp du second", [](const maillon* /*x*/, const maillon* y) { return comp(y); },
       [](const maillon* /*x*/, const maillon* y) { return simple::comp(y); }},
  }};
  for (const operation& o : operations) {
    const garde r(o.bibliotheque(a, b));
    const garde attendu(o.reference(a, b));
    EXPECT_TRUE(valide(r.s)) << o.nom;
    EXPECT_EQ(avant(r.s), avant(attendu.s)) << o.nom;
  }
  // Only a is rebuilt in place here; callers that want b's turn too call again with the arguments
  // exchanged.
  comparer_sur_place(a, b);
  EXPECT_EQ(inclu(a, b), simple::inclu(a, b));
  EXPECT_EQ(inclu(b, a), simple::inclu(b, a));
  EXPECT_EQ(eg(a, b), simple::eg(a, b));
  EXPECT_EQ(eg(b, a), simple::eg(b, a));
  // Left to the end so that it covers the copying operations, those in place and the comparisons
  // together.
  EXPECT_EQ(avant(a), a_avant);
  EXPECT_EQ(avant(b), b_avant);
}

// Holds no expected result: simple supplies it, so a new row needs only its two sets.
struct cas_reference {
  const char* nom;
  std::vector<std::uint16_t> a;  // in insertion (display) order
  std::vector<std::uint16_t> b;
};

void PrintTo(const cas_reference& c, std::ostream* os) { *os << c.nom; }

class CommeLaReference : public testing::TestWithParam<cas_reference> {};

TEST_P(CommeLaReference, MemesAnneaux) {
  const garde a(construire(GetParam().a));
  const garde b(construire(GetParam().b));
  comparer_a_la_reference(a.s, b.s);
  comparer_a_la_reference(b.s, a.s);
}

// The same cases on rings too long to be handled node by node: each ring
// gains, before and after its values, values that the other one lacks.
TEST_P(CommeLaReference, MemesAnneauxEnLongueur) {
  // Puts ten values before v and ten after, so that the head is one of the added values and the
  // case's own values lie inside the ring. An empty v becomes a ring of 20.
  auto allonger = [](std::vector<std::uint16_t> v, int premier) {
    const std::vector<std::uint16_t> avant_eux = valeurs(premier, premier + 9);
    const std::vector<std::uint16_t> apres_eux = valeurs(premier + 10, premier + 19);
    v.insert(v.begin(), avant_eux.begin(), avant_eux.end());
    v.insert(v.end(), apres_eux.begin(), apres_eux.end());
    return v;
  };
  // a gains 40000 to 40019 and b 50000 to 50019. The rows below use none of these, which keeps the
  // added values from meeting the other ring; a new row should avoid them too.
  const garde a(construire(allonger(GetParam().a, 40000)));
  const garde b(construire(allonger(GetParam().b, 50000)));
  comparer_a_la_reference(a.s, b.s);
  comparer_a_la_reference(b.s, a.s);
}

// Many rows turn on repeats, since diff removes one node for each value it reads in b. In
// "doublon_seul_reste", {4, 4, 9, 4} less {9, 4, 4} keeps one 4; in "tous_egaux_des_deux", the
// third 7 of b finds nothing left to remove, while the exchanged call keeps one 7.
INSTANTIATE_TEST_SUITE_P(
    Limites, CommeLaReference,
    testing::Values(cas_reference{"deux_vides", {}, {}}, cas_reference{"vide_et_un", {}, {7}},
                    cas_reference{"un_meme", {7}, {7}}, cas_reference{"un_autre", {7}, {8}},
                    cas_reference{"tous_egaux", {7, 7, 7}, {7}},
                    cas_reference{"tous_egaux_des_deux", {7, 7}, {7, 7, 7}},
                    cas_reference{"doublon_dans_a", {1, 2, 1, 3}, {1, 3}},
                    cas_reference{"doublon_dans_a_hors_de_b", {1, 2, 1, 3}, {3, 4}},
                    cas_reference{"doublon_dans_b", {1, 2, 3}, {2, 2, 3, 2}},
                    cas_reference{"doublons_partout", {5, 1, 5, 2, 1}, {1, 5, 1, 9}},
                    cas_reference{"tete_retiree", {1, 2, 3, 4, 5}, {5}},
                    cas_reference{"tete_et_queue_retirees", {1, 2, 3, 4, 5}, {1, 5}},
                    cas_reference{"tout_sauf_un", {1, 2, 3, 4, 5}, {4, 2, 5, 1}},
                    cas_reference{"seul_reste_le_premier_parcouru", {1, 2, 3}, {1, 2}},
                    cas_reference{"disjoints", {1, 2, 3}, {4, 5, 6}}, cas_reference{"egaux", {1, 2, 3}, {1, 2, 3}},
                    cas_reference{"egaux_autre_ordre", {1, 2, 3}, {3, 1, 2}},
                    cas_reference{"hors_reference", {0, 51, 65535, 3}, {65535, 3, 60000}},
                    cas_reference{"reference_entiere", valeurs(1, 50), valeurs(50, 1)},
                    cas_reference{"doublon_repris_apres_la_tete", {1, 2, 1, 3, 1}, {3, 1, 1}},
                    cas_reference{"doublon_repris_en_faisant_le_tour", {5, 1, 5, 2, 5}, {2, 5, 5, 5, 5}},
                    cas_reference{"doublons_alternes", {1, 2, 1, 2, 1, 2}, {2, 1, 2, 3, 1}},
                    cas_reference{"doublon_seul_reste", {4, 4, 9, 4}, {9, 4, 4}},
                    cas_reference{"doublon_hors_de_b_en_tete", {1, 1, 2, 3}, {2, 3}},
                    cas_reference{"doublons_aux_bornes", {65535, 0, 65535, 0, 7}, {0, 65535, 7, 65535}}),
    [](const testing::TestParamInfo<cas_reference>& i) { return std::string(i.param.nom); });

struct cas_hasard {
  const char* nom;
  std::size_t taille_a;
  std::size_t taille_b;
  std::uint32_t plage;  // values are drawn from 0 to plage - 1
  bool distinctes;      // each ring holds a value once
};

void PrintTo(const cas_hasard& c, std::ostream* os) { *os << c.nom; }

// Returns: n values below plage, each once when distinctes.
std::vector<std::uint16_t> tirer(std::mt19937& hasard, std::size_t n, std::uint32_t plage, bool distinctes) {
  std::vector<std::uint16_t> v;
  if (distinctes) {
    // Distinct values come from shuffling the whole range and keeping its start, so no draw has to
    // be rejected, even for 65535 values out of 65536.
    std::vector<std::uint16_t> toutes(plage);
    std::iota(toutes.begin(), toutes.end(), std::uint16_t{0});
    std::shuffle(toutes.begin(), toutes.end(), hasard);
    // A range of plage values cannot give more than plage distinct ones, so a larger n is cut down
    // to it.
    v.assign(toutes.begin(), toutes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, plage)));
  } else {
    // Both bounds are included, hence plage - 1, and plage must be at least 1 or the subtraction
    // wraps round. Drawing in 32 bits lets plage be 65536, the full range of a value.
    std::uniform_int_distribution<std::uint32_t> loi(0, plage - 1);
    for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<std::uint16_t>(loi(hasard)));
  }
  return v;
}

class AuHasard : public testing::TestWithParam<cas_hasard> {};

TEST_P(AuHasard, MemesAnneauxQueLaReference) {
  const cas_hasard& c = GetParam();
  // The fixed seed makes a failure repeat on the next run. The generator is made once, outside the
  // loop, so that the three draws differ.
  std::mt19937 hasard(12345);
  for (int tirage = 0; tirage < 3; ++tirage) {
    const garde a(construire(tirer(hasard, c.taille_a, c.plage, c.distinctes)));
    const garde b(construire(tirer(hasard, c.taille_b, c.plage, c.distinctes)));
    comparer_a_la_reference(a.s, b.s);
  }
}

// Sizes that keep the plain algorithm quick (its union grows with the square
// of the distinct values of its second set); small ranges make rings that
// share values, or hold them many times.
INSTANTIATE_TEST_SUITE_P(Cas, AuHasard,
                         testing::Values(cas_hasard{"petits_distincts", 20, 20, 50, true},
                                         cas_hasard{"petits_repetes", 20, 20, 10, false},
                                         cas_hasard{"repetes_aux_bornes_de_la_reference", 80, 30, 52, false},
                                         cas_hasard{"moyens_distincts", 3000, 3000, 6000, true},
                                         cas_hasard{"moyens_repetes", 3000, 3000, 2000, false},
                                         cas_hasard{"grand_et_petit_distincts", 65535, 60, 65536, true},
                                         cas_hasard{"petit_et_grand_repetes", 60, 65535, 300, false},
                                         cas_hasard{"grand_et_petit_repetes", 65535, 60, 65536, false},
                                         cas_hasard{"grand_et_petit_tres_repetes", 65535, 60, 100, false},
                                         cas_hasard{"moyens_tres_repetes", 3000, 3000, 40, false},
                                         cas_hasard{"moyens_quelques_doublons", 3000, 3000, 60000, false},
                                         cas_hasard{"petit_repete_et_grand", 300, 4000, 200, false}),
                         [](const testing::TestParamInfo<cas_hasard>& i) { return std::string(i.param.nom); });

}  // namespace
