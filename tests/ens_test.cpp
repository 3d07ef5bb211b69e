#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <latch>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "ens_dch.h"
#include "outils.h"

namespace {

// The operations that change nothing take const maillon*, and those that
// cannot throw say so; those that allocate may throw std::bad_alloc.
template <class Attendu, class Obtenu>
constexpr bool signature = std::is_same_v<Attendu, Obtenu>;
using ens_c = const maillon*;
static_assert(signature<ens (*)() noexcept, decltype(&ensnouv)>);
static_assert(signature<ens (*)(ens, std::uint16_t), decltype(&ins)>);
static_assert(signature<ens (*)(std::uint16_t), decltype(&sing)>);
static_assert(signature<ens (*)(ens, std::uint16_t) noexcept, decltype(&supp)>);
static_assert(signature<bool (*)(ens_c, std::uint16_t) noexcept, decltype(&app)>);
static_assert(signature<ens (*)(), decltype(&ref)>);
static_assert(signature<std::uint16_t (*)(ens_c) noexcept, decltype(&card)>);
static_assert(signature<bool (*)(ens_c) noexcept, decltype(&vide)>);
static_assert(signature<void (*)(ens) noexcept, decltype(&detr)>);
static_assert(signature<bool (*)(ens_c) noexcept, decltype(&valide)>);
static_assert(signature<ens (*)(ens_c, ens_c), decltype(&unio)>);
static_assert(signature<ens (*)(ens_c, ens_c), decltype(&inter)>);
static_assert(signature<ens (*)(ens_c, ens_c), decltype(&diff)>);
static_assert(signature<ens (*)(ens_c), decltype(&comp)>);
static_assert(signature<ens (*)(ens, ens_c), decltype(&unio_sur)>);
static_assert(signature<ens (*)(ens, ens_c), decltype(&inter_sur)>);
static_assert(signature<ens (*)(ens, ens_c), decltype(&diff_sur)>);
static_assert(signature<bool (*)(ens_c, ens_c) noexcept, decltype(&inclu)>);
static_assert(signature<bool (*)(ens_c, ens_c) noexcept, decltype(&eg)>);
// aff is overloaded: each of its two forms must be there to be picked.
[[maybe_unused]] constexpr void (*aff_standard)(ens_c) = &aff;
[[maybe_unused]] constexpr void (*aff_flux)(ens_c, std::ostream&) = &aff;
static_assert(noexcept(app(nullptr, 1)) && noexcept(card(nullptr)) && !noexcept(ins(nullptr, 1)));

// garde moves its ring and is never copied.
static_assert(std::movable<garde> && !std::copyable<garde>);
// A vector of gardes moves its elements when it grows; a move that could throw might leave the
// rings split between the old storage and the new.
static_assert(std::is_nothrow_move_constructible_v<garde> && std::is_nothrow_move_assignable_v<garde>);

// The empty set is the null pointer, so each operation here must accept null, and supp must give
// null back. There is nothing to release, hence no garde.
TEST(Vide, EnsembleVide) {
  const ens s = ensnouv();
  EXPECT_EQ(s, nullptr);
  EXPECT_TRUE(vide(s));
  EXPECT_EQ(card(s), 0);
  EXPECT_TRUE(valide(s));
  for (const std::uint16_t v : {0, 1, 50, 65535}) {
    EXPECT_FALSE(app(s, v));
    EXPECT_EQ(supp(s, v), nullptr);
  }
  EXPECT_EQ(texte(s), "[ ]\n");
}

TEST(Ins, DansLeVideDonneUnAnneauDUnMaillon) {
  const garde s(ins(ensnouv(), 7));
  ASSERT_NE(s.s, nullptr);
  // A lone node is its own neighbour on both sides, so code that follows the links never meets a
  // null one.
  EXPECT_EQ(s.s->prec, s.s);
  EXPECT_EQ(s.s->suiv, s.s);
  EXPECT_EQ(s.s->val, 7);
  EXPECT_EQ(card(s.s), 1);
  EXPECT_FALSE(vide(s.s));
  EXPECT_TRUE(valide(s.s));
}

TEST(Ins, LeNouveauMaillonEstLaTeteEtSePlaceAvantElle) {
  // The head is the newest value, 3, and suiv leads to older ones: 3, 2, 1, then back to 3. The
  // head's prec is therefore the oldest, 1, where the display starts.
  garde s(construire({1, 2, 3}));
  maillon* ancienne = s.s;
  // Nothing is lost by overwriting s.s: the old head stays in the ring, right after the new one.
  // The second 2 is kept, as ins does not look for duplicates.
  s.s = ins(s.s, 2);
  EXPECT_TRUE(valide(s.s));
  EXPECT_EQ(s.s->val, 2);
  EXPECT_EQ(s.s->suiv, ancienne);
  EXPECT_EQ(ancienne->prec, s.s);
  EXPECT_EQ(texte(s.s), "[ 1 2 3 2 ]\n");
  EXPECT_EQ(card(s.s), 4);
  EXPECT_EQ(avant(s.s), (std::vector<std::uint16_t>{2, 3, 2, 1}));
}

TEST(Ins, UneSuiteDInsertionsSAfficheDansLOrdre) {
  garde s;
  for (std::uint16_t v = 1; v <= 3; ++v) {
    s.s = ins(s.s, v);
    ASSERT_TRUE(valide(s.s));
    EXPECT_EQ(s.s->val, v);
  }
  EXPECT_EQ(texte(s.s), "[ 1 2 3 ]\n");
  EXPECT_EQ(avant(s.s), (std::vector<std::uint16_t>{3, 2, 1}));
}

TEST(Sing, UnSeulElementEnTete) {
  const garde s(sing(7));
  EXPECT_TRUE(valide(s.s));
  EXPECT_EQ(s.s->val, 7);
  EXPECT_EQ(texte(s.s), "[ 7 ]\n");
  EXPECT_EQ(card(s.s), 1);
}

struct cas_supp {
  const char* nom;
  std::vector<std::uint16_t> depart;  // in insertion (display) order
  std::uint16_t v;
  const char* attendu;
  // False means only that a node is gone. In the case dernier, removing 1 leaves 5 as the head,
  // yet the flag is false because card drops.
  bool meme_tete;  // an absent value leaves the very same head
};

void PrintTo(const cas_supp& c, std::ostream* os) { *os << c.nom; }

class Supp : public testing::TestWithParam<cas_supp> {};

// The search starts at the head and follows suiv. In milieu the ring reads 5 4 3 2 1 from its
// head; removing 3 makes 2 the head, the ring then reads 2 1 5 4, and the display, which goes the
// other way, gives 4 5 1 2.
TEST_P(Supp, RetireLePremierMaillonEtSonSuivantDevientLaTete) {
  const cas_supp& c = GetParam();
  garde s(construire(c.depart));
  // Kept for its address only: supp may release this node, so it must not be read afterwards.
  maillon* tete = s.s;
  s.s = supp(s.s, c.v);
  EXPECT_TRUE(valide(s.s));
  EXPECT_EQ(texte(s.s), c.attendu);
  EXPECT_EQ(card(s.s), c.depart.size() - (c.meme_tete ? 0 : 1));
  if (c.meme_tete) {
    EXPECT_EQ(s.s, tete);
  }
}

// Rings of one, two and three nodes are where the neighbours of the removed node coincide or where
// nothing remains. In the duplicate case the head, 2, goes first and the older 2 stays.
INSTANTIATE_TEST_SUITE_P(Cas, Supp,
                         testing::Values(cas_supp{"milieu", {1, 2, 3, 4, 5}, 3, "[ 4 5 1 2 ]\n", false},
                                         cas_supp{"tete", {1, 2, 3, 4, 5}, 5, "[ 1 2 3 4 ]\n", false},
                                         cas_supp{"dernier", {1, 2, 3, 4, 5}, 1, "[ 2 3 4 5 ]\n", false},
                                         cas_supp{"absent", {1, 2, 3, 4, 5}, 6, "[ 1 2 3 4 5 ]\n", true},
                                         cas_supp{"seul", {7}, 7, "[ ]\n", false},
                                         cas_supp{"absent_du_singleton", {7}, 8, "[ 7 ]\n", true},
                                         cas_supp{"tete_de_deux", {1, 2}, 2, "[ 1 ]\n", false},
                                         cas_supp{"queue_de_deux", {1, 2}, 1, "[ 2 ]\n", false},
                                         cas_supp{"milieu_de_trois", {1, 2, 3}, 2, "[ 3 1 ]\n", false},
                                         cas_supp{"doublon_le_plus_recent", {1, 2, 3, 2}, 2, "[ 1 2 3 ]\n", false},
                                         cas_supp{"valeur_extreme", {0, 65535}, 65535, "[ 0 ]\n", false}),
                         [](const testing::TestParamInfo<cas_supp>& i) { return std::string(i.param.nom); });

TEST(Supp, DeTousLesElementsUnAUnJusquAuVide) {
  garde s(ref());
  for (std::uint16_t v = 1; v <= 50; ++v) {
    // Removing 1, then 2 and so on takes the oldest node each time, the one before the head. The
    // head stays 50 until the last step, which must return null.
    s.s = supp(s.s, v);
    ASSERT_TRUE(valide(s.s));
    ASSERT_EQ(card(s.s), 50 - v);
    ASSERT_FALSE(app(s.s, v));
  }
  EXPECT_TRUE(vide(s.s));
}

TEST(App, TrouveLaTeteLeDernierEtLeMilieu) {
  const garde s(construire({10, 20, 30, 40}));
  EXPECT_TRUE(app(s.s, 40));  // the head
  EXPECT_TRUE(app(s.s, 10));  // the head's prec
  EXPECT_TRUE(app(s.s, 20));
  EXPECT_TRUE(app(s.s, 30));
  EXPECT_FALSE(app(s.s, 25));
  EXPECT_FALSE(app(s.s, 0));
  // Searching must leave the ring as it was, with the same head and the same order.
  EXPECT_EQ(texte(s.s), "[ 10 20 30 40 ]\n");
  EXPECT_TRUE(valide(s.s));
}

// Rings of an odd and an even number of nodes, where a walk from both ends
// meets on a node or between two: every place is found, and a value at none.
TEST(App, ChaquePlaceDAnneauxDeChaqueParite) {
  for (std::uint16_t n = 1; n <= 9; ++n) {
    std::vector<std::uint16_t> v;
    for (std::uint16_t i = 1; i <= n; ++i) v.push_back(static_cast<std::uint16_t>(10 * i));
    const garde s(construire(v));
    for (const std::uint16_t x : v) {
      EXPECT_TRUE(app(s.s, x)) << n << " nodes, " << x;
      const garde seul(sing(x));
      EXPECT_TRUE(inclu(s.s, seul.s)) << n << " nodes, " << x;
    }
    for (const std::uint16_t x : {std::uint16_t{5}, static_cast<std::uint16_t>(10 * n + 5)}) {
      EXPECT_FALSE(app(s.s, x)) << n << " nodes, " << x;
      const garde seul(sing(x));
      EXPECT_FALSE(inclu(s.s, seul.s)) << n << " nodes, " << x;
    }
  }
}

TEST(App, ComparaisonSurSeizeBits) {
  const garde s(construire({0, 65535}));
  EXPECT_TRUE(app(s.s, 0));
  EXPECT_TRUE(app(s.s, 65535));
  EXPECT_FALSE(app(s.s, 1));
}

TEST(Ref, CinquanteValeursDeUnACinquante) {
  const garde s(ref());
  EXPECT_TRUE(valide(s.s));
  EXPECT_EQ(card(s.s), 50);
  EXPECT_EQ(s.s->val, 50);
  std::string attendu = "[ ";
  for (int v = 1; v <= 50; ++v) attendu += std::to_string(v) + " ";
  EXPECT_EQ(texte(s.s), attendu + "]\n");
  const garde autre(ref());
  // Two calls give two separate rings; if they shared nodes, changing or releasing one would
  // damage the other.
  EXPECT_NE(autre.s, s.s);
}

TEST(Card, TronqueASeizeBits) {
  garde s;
  // The last i, 65536, becomes 0, so the ring holds 0 twice: as its oldest node and as its head.
  // The 65537 nodes make card return 65537 - 65536 = 1.
  for (std::uint32_t i = 0; i < 65537; ++i) s.s = ins(s.s, static_cast<std::uint16_t>(i));
  EXPECT_TRUE(valide(s.s));
  EXPECT_EQ(card(s.s), 1);
  // Each call takes out one 0, first the head and then the oldest node. The 65535 nodes left are
  // the largest number that card can return exactly.
  s.s = supp(s.s, 0);
  s.s = supp(s.s, 0);
  EXPECT_EQ(card(s.s), 65535);
}

TEST(Valide, RepereUnLienCasse) {
  const garde s(construire({1, 2, 3}));
  maillon* milieu = s.s->suiv;
  maillon* avant_casse = milieu->prec;
  // The ring can still be walked by suiv, so only a check that prec and suiv agree finds this
  // fault.
  milieu->prec = milieu;
  EXPECT_FALSE(valide(s.s));
  milieu->prec = avant_casse;
  EXPECT_TRUE(valide(s.s));
  maillon* dernier = s.s->prec;
  // Following suiv from the head now stays on this node and never comes back to the head; valide
  // must still end and return false.
  dernier->suiv = dernier;
  EXPECT_FALSE(valide(s.s));
  // The link must be restored before the test ends, because the garde still owns this ring.
  dernier->suiv = s.s;
  EXPECT_TRUE(valide(s.s));
}

TEST(Detr, LibereToutAnneau) {
  detr(ensnouv());
  detr(sing(1));
  detr(ref());
  garde g(construire({1, 2, 3}));
  g.reset(construire({4}));
  EXPECT_EQ(texte(g.s), "[ 4 ]\n");
  // lacher gives up the ring and leaves g.s null, so the test has to call detr itself.
  const ens pris = g.lacher();
  EXPECT_EQ(g.s, nullptr);
  detr(pris);
}

struct cas_deplacement {
  const char* nom;
  std::vector<std::uint16_t> source;  // in insertion (display) order
  std::vector<std::uint16_t> cible;   // what the assigned owner held
};

void PrintTo(const cas_deplacement& c, std::ostream* os) { *os << c.nom; }

class Deplacement : public testing::TestWithParam<cas_deplacement> {};

TEST_P(Deplacement, ConstructionLaSourceResteVide) {
  garde source(construire(GetParam().source));
  // Taken before the move, which sets source.s to null. Finding the same address afterwards proves
  // that the ring changed hands and was not copied.
  const maillon* tete = source.s;
  const std::string avant_deplacement = texte(source.s);
  const garde g(std::move(source));
  EXPECT_EQ(g.s, tete);
  EXPECT_EQ(source.s, nullptr);  // NOLINT(bugprone-use-after-move): what a move leaves is specified
  EXPECT_EQ(texte(g.s), avant_deplacement);
  EXPECT_TRUE(valide(g.s));
}

// The target may already own a ring, which must give way to the source's. An empty source leaves
// the target null, as in vide_sur_plein.
TEST_P(Deplacement, AffectationLaCibleReprendLAnneau) {
  garde source(construire(GetParam().source));
  garde cible(construire(GetParam().cible));
  const maillon* tete = source.s;
  const std::string avant_deplacement = texte(source.s);
  cible = std::move(source);
  EXPECT_EQ(cible.s, tete);
  EXPECT_EQ(source.s, nullptr);  // NOLINT(bugprone-use-after-move): what a move leaves is specified
  EXPECT_EQ(texte(cible.s), avant_deplacement);
  EXPECT_TRUE(valide(cible.s));
}

TEST_P(Deplacement, SurSoiMemeRienNeChange) {
  garde g(construire(GetParam().source));
  const maillon* tete = g.s;
  const std::string avant_deplacement = texte(g.s);
  // The alias hides the self-move from the compiler, which may warn about g = std::move(g). An
  // assignment that released its own ring before taking the source's would leave g.s pointing at
  // freed nodes.
  garde& meme = g;
  g = std::move(meme);
  EXPECT_EQ(g.s, tete);
  EXPECT_EQ(texte(g.s), avant_deplacement);
  EXPECT_TRUE(valide(g.s));
}

INSTANTIATE_TEST_SUITE_P(Cas, Deplacement,
                         testing::Values(cas_deplacement{"plein_sur_plein", {1, 2, 3}, {4, 5}},
                                         cas_deplacement{"plein_sur_vide", {1, 2, 3}, {}},
                                         cas_deplacement{"vide_sur_plein", {}, {4, 5}},
                                         cas_deplacement{"un_sur_un", {7}, {8}}),
                         [](const testing::TestParamInfo<cas_deplacement>& i) { return std::string(i.param.nom); });

// Returns: a named owner, which leaves by a move.
garde fabriquer(std::uint16_t n) {
  garde g;
  for (std::uint16_t v = 1; v <= n; ++v) g.s = ins(g.s, v);
  return g;
}

TEST(Deplacement, UnVecteurDeGardesGardeChaqueAnneau) {
  std::vector<garde> gardes;
  for (std::uint16_t n = 0; n < 40; ++n) gardes.push_back(fabriquer(n));  // grows by moving them all
  for (std::uint16_t n = 0; n < 40; ++n) {
    ASSERT_TRUE(valide(gardes[n].s));
    ASSERT_EQ(card(gardes[n].s), n);
    ASSERT_EQ(gardes[n].s == nullptr ? 0 : gardes[n].s->val, n);
  }
  gardes.erase(gardes.begin() + 3, gardes.begin() + 30);  // moves the last ten down
  // Erasing indexes 3 to 29 brings the garde from index 30 down to 3, and its ring has 30 nodes.
  EXPECT_EQ(card(gardes[3].s), 30);
  EXPECT_TRUE(valide(gardes[3].s));
}

// Rings built side by side, a node to each in turn, so that neighbours in
// a ring lie as far apart as there are rings: released, then rebuilt from
// the nodes they leave, whatever order those come back in.
struct Entrelaces {
  std::size_t anneaux;
  std::size_t noeuds;  // of each ring
};

class Dispersion : public testing::TestWithParam<Entrelaces> {};

TEST_P(Dispersion, LesMaillonsRendusResserventIntacts) {
  const auto [anneaux, noeuds] = GetParam();
  std::vector<garde> g(anneaux);
  // The outer loop goes over nodes and the inner one over rings, so successive allocations go to
  // different rings. Values may exceed 16 bits and wrap, which is harmless because they are not
  // compared.
  for (std::size_t i = 0; i < noeuds; ++i) {
    for (std::size_t k = 0; k < anneaux; ++k) g[k].s = ins(g[k].s, static_cast<std::uint16_t>(k * noeuds + i));
  }
  // Heads some nodes apart from ring to ring, so that no two rings are
  // released from the same place.
  for (std::size_t k = 0; k < anneaux; ++k) {
    // Removes 0 to 4 heads according to the ring. Reading val needs a node that is still there, so
    // each ring must start with at least four.
    for (std::size_t j = 0; j < k % 5; ++j) g[k].s = supp(g[k].s, g[k].s->val);
  }
  for (garde& a : g) a.reset(nullptr);
  std::vector<std::uint16_t> attendues;
  garde refait;
  // Asks for as many nodes as were first built, since those that supp removed were released too. A
  // node handed out twice would break the ring or overwrite an earlier value.
  for (std::size_t i = 0; i < anneaux * noeuds; ++i) {
    // Values wrap as well: i = 9363 gives 65541, stored as 5. The order is compared, so repeated
    // values do no harm.
    attendues.push_back(static_cast<std::uint16_t>(i * 7));
    refait.s = ins(refait.s, attendues.back());
  }
  ASSERT_TRUE(valide(refait.s));
  // avant starts from the newest value, hence the reversal before comparing with the order of
  // insertion.
  std::vector<std::uint16_t> lues = avant(refait.s);
  std::reverse(lues.begin(), lues.end());
  EXPECT_EQ(lues, attendues);
}

// In order, scattered just past the rings that go back as they come, and
// scattered over more nodes than the largest lot holds.
INSTANTIATE_TEST_SUITE_P(Cas, Dispersion,
                         testing::Values(Entrelaces{1, 5000}, Entrelaces{300, 257}, Entrelaces{300, 400}));

#if defined(__SANITIZE_ADDRESS__)
// Some compilers define a macro under AddressSanitizer and others answer through __has_feature,
// which can be used only where it exists; hence the three branches.
constexpr bool sous_asan = true;
#elif defined(__has_feature)
constexpr bool sous_asan = __has_feature(address_sanitizer);
#else
constexpr bool sous_asan = false;
#endif

// A node that supp released waits in the recycler for reuse, hidden from no
// checker: reading it through a stale handle is reported.
TEST(Supp, UneLectureDuMaillonLibereEstSignalee) {
  if (!sous_asan) GTEST_SKIP() << "AddressSanitizer reports it; valgrind does, in the package test";
  // The statement runs in a child process, so the expected abort does not end the test program.
  // Either report is accepted: the node may be marked unreadable while it is kept for reuse, or be
  // really freed.
  EXPECT_DEATH(
      {
        garde g(ref());
        const ens t = g.s;
        g.s = supp(g.s, 50);
        std::cerr << texte(t);
      },
      "AddressSanitizer: (use-after-poison|heap-use-after-free)");
}

// A node released otherwise than by supp on its own thread is hidden from
// the checkers too: by the release of its whole ring, and by another thread,
// into the lot of the thread that made it.
struct cas_perime {
  const char* nom;
  void (*liberer)(ens s);
};

void PrintTo(const cas_perime& c, std::ostream* os) { *os << c.nom; }

class Perime : public testing::TestWithParam<cas_perime> {};

TEST_P(Perime, UneLectureDuMaillonLibereEstSignalee) {
  if (!sous_asan) GTEST_SKIP() << "AddressSanitizer reports it";
  EXPECT_DEATH(
      {
        const ens s = ref();
        GetParam().liberer(s);
        std::cerr << texte(s);
      },
      "AddressSanitizer: (use-after-poison|heap-use-after-free)");
}

INSTANTIATE_TEST_SUITE_P(Cas, Perime,
                         testing::Values(cas_perime{"anneau_entier", detr},
                                         cas_perime{"par_un_autre_fil", [](ens s) { std::thread(detr, s).join(); }}),
                         [](const testing::TestParamInfo<cas_perime>& i) { return std::string(i.param.nom); });

// What the library keeps for a thread takes a few words of its storage, not
// its stack: a thread with the least stack the system allows can use it.
void* utiliser(void* bon) {
  // r is 1 to 50, and a is 1 to 49 with 70. Their union has 51 values, taking a from it leaves
  // only 50, and the complement of that has 49. inclu(u, r) asks whether its second set lies
  // within the first, and a and r differ although both hold 50 values.
  const garde r(ref());
  garde a(supp(ref(), 50));
  a.s = ins(a.s, 70);
  const garde u(unio(a.s, r.s));
  const garde d(diff(u.s, a.s));
  const garde c(comp(d.s));
  *static_cast<bool*>(bon) = valide(u.s) && card(u.s) == 51 && card(d.s) == 1 && app(d.s, 50) && card(c.s) == 49 &&
                             inclu(u.s, r.s) && !eg(a.s, r.s);
  return nullptr;
}

TEST(Fil, LaPlusPetitePileSuffit) {
  pthread_attr_t attributs;
  ASSERT_EQ(pthread_attr_init(&attributs), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributs, PTHREAD_STACK_MIN), 0);
  // Starts false, so the test passes only if the thread reached its checks and they held.
  bool bon = false;
  pthread_t fil{};
  const int cree = pthread_create(&fil, &attributs, utiliser, &bon);
  (void)pthread_attr_destroy(&attributs);
  // Fatal on failure, because fil names no thread to join when creation failed.
  ASSERT_EQ(cree, 0) << "a thread with a stack of " << PTHREAD_STACK_MIN << " bytes";
  // bon lives on this function's stack and the thread writes to it, so it may be read only after
  // the join.
  ASSERT_EQ(pthread_join(fil, nullptr), 0);
  EXPECT_TRUE(bon);
}

// Rings built on one thread and released on others: while the first one
// still runs, it takes their nodes back once it needs more than its lots
// hold; once it has ended, the last node released into each of its lots
// gives the lot back (the sanitizer's leak check and memcheck see the rest).
struct cas_passage {
  const char* nom;
  bool fin_d_abord;  // whether the thread that built the rings ends before they are released
  int liberateurs;   // the threads that release them
};

void PrintTo(const cas_passage& c, std::ostream* os) { *os << c.nom; }

class Passage : public testing::TestWithParam<cas_passage> {};

constexpr std::uint16_t noeuds_par_anneau = 1000;

// Effects: releases every pas-th ring of anneaux from the i-th on. Returns:
// whether each was whole when it was released.
bool liberer_un_sur(std::vector<ens>& anneaux, std::size_t i, std::size_t pas) {
  bool entiers = true;
  for (; i < anneaux.size(); i += pas) {
    entiers = entiers && valide(anneaux[i]) && card(anneaux[i]) == noeuds_par_anneau;
    detr(std::exchange(anneaux[i], nullptr));
  }
  return entiers;
}

TEST_P(Passage, LesNoeudsLiberesParDAutresFilsNeSePerdentPas) {
  const cas_passage& c = GetParam();
  std::vector<ens> anneaux(30, nullptr);
  std::latch batis(1);
  std::latch rendus(1);
  bool ensuite = false;
  std::thread batisseur([&] {
    for (ens& s : anneaux) {
      for (std::uint16_t v = 0; v < noeuds_par_anneau; ++v) s = ins(s, v);
    }
    batis.count_down();
    if (c.fin_d_abord) return;
    rendus.wait();
    garde g;
    for (int i = 0; i < 60000; ++i) g.s = ins(g.s, static_cast<std::uint16_t>(i));
    ensuite = valide(g.s) && card(g.s) == 60000 && app(g.s, 0) && app(g.s, 59999);
  });
  batis.wait();
  if (c.fin_d_abord) batisseur.join();
  const auto pas = static_cast<std::size_t>(c.liberateurs);
  std::vector<char> entiers(pas, 0);
  std::vector<std::thread> liberateurs;
  for (std::size_t i = 0; i < pas; ++i) {
    liberateurs.emplace_back([&, i] { entiers[i] = liberer_un_sur(anneaux, i, pas) ? 1 : 0; });
  }
  for (std::thread& l : liberateurs) l.join();
  rendus.count_down();
  if (!c.fin_d_abord) batisseur.join();
  EXPECT_EQ(std::count(entiers.begin(), entiers.end(), 1), c.liberateurs);
  EXPECT_TRUE(std::all_of(anneaux.begin(), anneaux.end(), [](const maillon* s) { return s == nullptr; }));
  EXPECT_EQ(ensuite, !c.fin_d_abord);
}

INSTANTIATE_TEST_SUITE_P(Cas, Passage,
                         testing::Values(cas_passage{"fil_vivant_un_liberateur", false, 1},
                                         cas_passage{"fil_vivant_huit_liberateurs", false, 8},
                                         cas_passage{"fil_fini_un_liberateur", true, 1},
                                         cas_passage{"fil_fini_huit_liberateurs", true, 8}),
                         [](const testing::TestParamInfo<cas_passage>& i) { return std::string(i.param.nom); });

}  // namespace
