// The views of a ring's values, as C++ containers are used: range-for, the
// algorithms, the range adaptors and stream output.
#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numeric>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

#include "ens_dch.h"
#include "outils.h"

// clang before 16 cannot compile libstdc++'s range adaptors; everything else
// here compiles everywhere.
#if defined(__clang__) && __clang_major__ < 16 && defined(__GLIBCXX__)
#define ENS_DCH_ADAPTATEURS 0
#else
#define ENS_DCH_ADAPTATEURS 1
#endif

namespace {

using ens_dch::affichage;
using ens_dch::avant;

template <class V>
constexpr bool vue_bidirectionnelle =
    std::ranges::view<V>&& std::ranges::bidirectional_range<V>&& std::ranges::borrowed_range<V>&&
        std::ranges::common_range<V>&& std::bidirectional_iterator<std::ranges::iterator_t<V>>&&
            std::same_as<std::ranges::range_value_t<V>, std::uint16_t>;
static_assert(vue_bidirectionnelle<affichage>);
static_assert(vue_bidirectionnelle<avant>);
static_assert(std::ranges::bidirectional_range<const affichage> && std::ranges::borrowed_range<const avant>);
// Borrowed: an algorithm on a temporary view hands back a usable iterator.
static_assert(std::same_as<decltype(std::ranges::find(avant(nullptr), 1)), avant::iterator>);
// What the classic algorithms read.
static_assert(
    std::same_as<std::iterator_traits<affichage::iterator>::iterator_category, std::bidirectional_iterator_tag>);
static_assert(noexcept(affichage(nullptr)) && noexcept(avant(nullptr).begin()) && noexcept(avant().end()));
static_assert(noexcept(++affichage().begin()) && noexcept(--avant().end()) && noexcept(*avant().begin()));

// Returns: the values of s reached from the head through the links: by suiv
// for the forward order, by prec from the head's prec for the display order.
std::vector<std::uint16_t> par_les_liens(const maillon* s, bool affichage_) {
  std::vector<std::uint16_t> v;
  if (s == nullptr) return v;
  const maillon* n = affichage_ ? s->prec : s;
  do {
    v.push_back(n->val);
    n = affichage_ ? n->prec : n->suiv;
  } while (n != (affichage_ ? s->prec : s));
  return v;
}

// Returns: the values that range-for gives, at most one more than there are.
template <class V>
std::vector<std::uint16_t> par_la_vue(V vue, std::size_t taille) {
  std::vector<std::uint16_t> v;
  for (const std::uint16_t x : vue) {
    if (v.size() > taille) break;
    v.push_back(x);
  }
  return v;
}

// Returns: the values met walking from the end back to the beginning, at
// most one more than there are, so that a walk that misses the beginning ends.
template <class V>
std::vector<std::uint16_t> a_rebours(V vue, std::size_t taille) {
  std::vector<std::uint16_t> v;
  for (auto i = vue.end(); i != vue.begin() && v.size() <= taille;) v.push_back(*--i);
  return v;
}

struct cas_vue {
  const char* nom;
  ens (*construire)();
  std::vector<std::uint16_t> affichage;  // what aff shows
  std::vector<std::uint16_t> avant;      // from the head along suiv
};

void PrintTo(const cas_vue& c, std::ostream* os) { *os << c.nom; }

std::vector<std::uint16_t> de_un_a_cinquante(bool montant) {
  std::vector<std::uint16_t> v(50);
  std::iota(v.begin(), v.end(), std::uint16_t{1});
  if (!montant) std::reverse(v.begin(), v.end());
  return v;
}

class Vue : public testing::TestWithParam<cas_vue> {
 protected:
  void SetUp() override { s_.reset(GetParam().construire()); }
  garde s_;
};

TEST_P(Vue, LesDeuxOrdresSontCeuxDesLiens) {
  const cas_vue& c = GetParam();
  EXPECT_EQ(par_la_vue(affichage(s_.s), c.affichage.size()), c.affichage);
  EXPECT_EQ(par_la_vue(avant(s_.s), c.avant.size()), c.avant);
  EXPECT_EQ(par_les_liens(s_.s, true), c.affichage);
  EXPECT_EQ(par_les_liens(s_.s, false), c.avant);
  EXPECT_EQ(affichage(s_.s).empty(), c.affichage.empty());
  EXPECT_EQ(affichage(s_.s).tete(), s_.s);
}

TEST_P(Vue, SeParcourtAReboursPasAPas) {
  const cas_vue& c = GetParam();
  EXPECT_EQ(a_rebours(affichage(s_.s), c.avant.size()), c.avant);
  EXPECT_EQ(a_rebours(avant(s_.s), c.avant.size()), c.affichage);
  // Postfix steps give the node before the step.
  auto i = avant(s_.s).begin();
  for (const std::uint16_t attendu : c.avant) {
    ASSERT_EQ(*i++, attendu);
  }
  EXPECT_EQ(i, avant(s_.s).end());
  for (const std::uint16_t attendu : c.affichage) {  // the forward order from its end
    i--;
    ASSERT_EQ(*i, attendu);
  }
  EXPECT_EQ(i, avant(s_.s).begin());
}

TEST_P(Vue, AlgorithmesDeLaBibliothequeStandard) {
  const cas_vue& c = GetParam();
  const affichage a(s_.s);
  EXPECT_EQ(std::ranges::distance(a), card(s_.s));
  EXPECT_EQ(std::distance(a.begin(), a.end()), static_cast<std::ptrdiff_t>(c.affichage.size()));
  EXPECT_EQ(std::vector<std::uint16_t>(a.begin(), a.end()), c.affichage);
  EXPECT_TRUE(std::ranges::equal(avant(s_.s), c.avant));
  // Each value is found where it first comes in each order, the iterator
  // outliving the temporary view; an absent value gives the end.
  for (const std::uint16_t v : c.affichage) {
    const auto i = std::ranges::find(affichage(s_.s), v);
    ASSERT_NE(i, a.end());
    EXPECT_EQ(*i, v);
    EXPECT_EQ(std::distance(a.begin(), i), std::ranges::find(c.affichage, v) - c.affichage.begin());
    const auto j = std::find(avant(s_.s).begin(), avant(s_.s).end(), v);
    EXPECT_EQ(std::distance(avant(s_.s).begin(), j), std::ranges::find(c.avant, v) - c.avant.begin());
  }
  EXPECT_EQ(std::ranges::find(a, 65535), a.end());
  EXPECT_EQ(std::ranges::count(avant(s_.s), 0), std::ranges::count(c.avant, 0));
}

#if ENS_DCH_ADAPTATEURS
TEST_P(Vue, AdaptateursDeRanges) {
  const cas_vue& c = GetParam();
  // Either order reversed is the other one.
  EXPECT_TRUE(std::ranges::equal(affichage(s_.s) | std::views::reverse, c.avant));
  EXPECT_TRUE(std::ranges::equal(std::views::reverse(avant(s_.s)), c.affichage));
  std::vector<std::uint16_t> pairs;
  std::ranges::copy_if(c.affichage, std::back_inserter(pairs), [](std::uint16_t v) { return v % 2 == 0; });
  EXPECT_TRUE(
      std::ranges::equal(affichage(s_.s) | std::views::filter([](std::uint16_t v) { return v % 2 == 0; }), pairs));
  EXPECT_EQ(std::ranges::distance(avant(s_.s) | std::views::take(2)),
            std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(c.avant.size())));
}
#endif

TEST_P(Vue, LeFluxRecoitCeQuEcritAffSansFinDeLigne) {
  std::ostringstream out;
  out << '<' << affichage(s_.s) << '>';
  std::string attendu = texte(s_.s);
  attendu.pop_back();
  EXPECT_EQ(out.str(), "<" + attendu + ">");
  std::string valeurs;
  for (const std::uint16_t v : GetParam().affichage) valeurs += std::to_string(v) + " ";
  EXPECT_EQ(attendu, "[ " + valeurs + "]");
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Vue,
    testing::Values(cas_vue{"vide", [] { return ensnouv(); }, {}, {}}, cas_vue{"un", [] { return sing(7); }, {7}, {7}},
                    cas_vue{"deux",
                            [] {
                              return construire({1, 2});
                            },
                            {1, 2},
                            {2, 1}},
                    cas_vue{"trois",
                            [] {
                              return construire({1, 2, 3});
                            },
                            {1, 2, 3},
                            {3, 2, 1}},
                    cas_vue{"tourne_par_supp",
                            [] {
                              return supp(construire({1, 2, 3, 4, 5}), 3);
                            },
                            {4, 5, 1, 2},
                            {2, 1, 5, 4}},
                    cas_vue{"doublon_et_extremes",
                            [] {
                              return construire({0, 65534, 0});
                            },
                            {0, 65534, 0},
                            {0, 65534, 0}},
                    cas_vue{"reference", [] { return ref(); }, de_un_a_cinquante(true), de_un_a_cinquante(false)}),
    [](const testing::TestParamInfo<cas_vue>& i) { return std::string(i.param.nom); });

TEST(Vue, LeFluxEnEchecNeRecoitRien) {
  const garde s(construire({1, 2, 3}));
  std::ostringstream out;
  out.setstate(std::ios::failbit);
  out << affichage(s.s);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(out.fail());
}

TEST(Vue, UnLongAnneauPasseParPlusieursBlocs) {
  garde s;
  std::string attendu = "[ ";
  for (std::uint16_t v = 60000; v < 60300; ++v) {
    s.s = ins(s.s, v);
    attendu += std::to_string(v) + " ";
  }
  std::ostringstream out;
  out << affichage(s.s);
  EXPECT_EQ(out.str(), attendu + "]");
}

}  // namespace
