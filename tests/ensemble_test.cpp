// The owning value type against the C functions it calls: the same rings in
// the same order, the same answers, and every node released once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#ifdef __cpp_lib_ranges
#include <ranges>
#endif

#include "ens_dch.h"
#include "outils.h"

namespace {

using ens_dch::ensemble;

// What a program may and may not write with it, checked as it compiles.
static_assert(std::is_nothrow_default_constructible_v<ensemble>);
static_assert(std::is_copy_constructible_v<ensemble> && std::is_copy_assignable_v<ensemble>);
static_assert(std::is_nothrow_move_constructible_v<ensemble> && std::is_nothrow_move_assignable_v<ensemble>);
static_assert(std::is_nothrow_swappable_v<ensemble>);
static_assert(!std::is_convertible_v<ens, ensemble>, "adopting a ring is explicit");
static_assert(std::is_constructible_v<ens_dch::affichage, ensemble&>);
static_assert(std::is_constructible_v<ens_dch::avant, const ensemble&>);
// The set would release its nodes at the end of the full expression, leaving the view over a dead
// ring.
static_assert(!std::is_constructible_v<ens_dch::affichage, ensemble>, "a view of a temporary set");
static_assert(!std::is_constructible_v<ens_dch::avant, ensemble&&>, "a view of a temporary set");
// A const set hands out its ring read-only, so functions that take a plain ens to change it, such
// as ins and supp, do not accept it.
static_assert(std::is_same_v<decltype(std::declval<const ensemble&>().get()), const maillon*>);
static_assert(
    std::is_same_v<std::iterator_traits<ensemble::iterator>::iterator_category, std::bidirectional_iterator_tag>);

// True as soon as one of the five changes compiles. The negated assertion on a const set therefore
// proves that all five are rejected, while the positive one proves only that at least one is
// accepted.
template <class T>
constexpr bool modifiable = requires(T& t) {
  t.insert(1);
}
|| requires(T& t) { t.erase(1); }
|| requires(T& t) { t.clear(); }
|| requires(T& t) { (void)t.release(); }
|| requires(T& t) { *t.begin() = 1; };
static_assert(modifiable<ensemble>);
static_assert(!modifiable<const ensemble>, "a const set is only read");
#ifdef __cpp_lib_ranges
static_assert(std::ranges::bidirectional_range<const ensemble>);
// The set owns its nodes, so it is no cheap view, and its iterators must not outlive it.
static_assert(!std::ranges::view<ensemble> && !std::ranges::borrowed_range<ensemble>);
#endif

std::vector<std::uint16_t> affiches(const ensemble& e) { return {e.begin(), e.end()}; }

std::vector<std::uint16_t> affiches(const maillon* s) {
  const ens_dch::affichage v(s);
  return {v.begin(), v.end()};
}

// The set and the ring built by ins from the same values, or by the same
// function, must agree node for node.
void pareils(const ensemble& e, const maillon* s) {
  // A fatal failure leaves only this function, before a malformed ring is walked; the calling test
  // goes on.
  ASSERT_TRUE(valide(e.get()));
  EXPECT_EQ(affiches(e), affiches(s));
  // Display order alone would not reveal a wrong link the other way, so the forward walk is
  // compared too.
  EXPECT_EQ(avant(e.get()), avant(s));
  // The count comes from walking the ring, since card would wrap on a large one.
  EXPECT_EQ(e.size(), affiches(s).size());
  EXPECT_EQ(e.empty(), s == nullptr);
}

TEST(Ensemble, UneListeSAfficheDansSonOrdre) {
  const ensemble e{3, 1, 3, 2};
  const garde r(construire({3, 1, 3, 2}));
  pareils(e, r.s);
  EXPECT_EQ(affiches(e), (std::vector<std::uint16_t>{3, 1, 3, 2}));
  pareils(ensemble{}, nullptr);
}

struct cas_ensemble {
  const char* nom;
  std::vector<std::uint16_t> a;
  std::vector<std::uint16_t> b;
};

void PrintTo(const cas_ensemble& c, std::ostream* os) { *os << c.nom; }

// Goes through insert one value at a time, so the fixture does not depend on the initializer-list
// constructor.
ensemble depuis(const std::vector<std::uint16_t>& valeurs) {
  ensemble e;
  for (const std::uint16_t v : valeurs) e.insert(v);
  return e;
}

// Each test gets fresh copies of both sets and both reference rings, so it may change them freely.
// The garde members release their rings even when an assertion ends the test early.
class Ensemble : public testing::TestWithParam<cas_ensemble> {
 protected:
  ensemble a_{depuis(GetParam().a)};
  ensemble b_{depuis(GetParam().b)};
  garde ra_{construire(GetParam().a)};
  garde rb_{construire(GetParam().b)};
};

TEST_P(Ensemble, SeConstruitCommeLesInsertionsSuccessives) {
  pareils(a_, ra_.s);
  pareils(b_, rb_.s);
  std::ostringstream flux;
  flux << a_;
  // aff ends its text with a newline and the stream operator does not.
  EXPECT_EQ(flux.str() + "\n", texte(ra_.s));
}

TEST_P(Ensemble, RepondCommeLesFonctions) {
  // The cases use values from 1 to 60, so 0 and 61 are absent from every one of them.
  for (std::uint16_t v = 0; v <= 61; ++v) EXPECT_EQ(a_.contains(v), app(ra_.s, v)) << v;
  EXPECT_EQ(a_ == b_, eg(ra_.s, rb_.s));
  EXPECT_EQ(a_ != b_, !eg(ra_.s, rb_.s));
  // inclu takes the containing ring first, hence the swapped arguments: for "inclus", {2, 3} <=
  // {1, 2, 3, 4} asks inclu(b, a).
  EXPECT_EQ(a_ <= b_, inclu(rb_.s, ra_.s));
  EXPECT_EQ(a_ >= b_, inclu(ra_.s, rb_.s));
}

TEST_P(Ensemble, LAlgebreDonneLesAnneauxDesFonctions) {
  const garde u(unio(ra_.s, rb_.s));
  const garde i(inter(ra_.s, rb_.s));
  const garde d(diff(ra_.s, rb_.s));
  const garde c(comp(ra_.s));
  pareils(a_ | b_, u.s);
  pareils(a_ & b_, i.s);
  pareils(a_ - b_, d.s);
  pareils(~a_, c.s);
  // The operands are left as they were.
  pareils(a_, ra_.s);
  pareils(b_, rb_.s);
}

TEST_P(Ensemble, InsertEtEraseSontInsEtSupp) {
  // 3 comes twice because an erase removes a single occurrence. In "repetes" the size goes 5, 4,
  // 3, 2, 1 and only 2 remains; in "un" nothing matches and each erase returns false.
  for (const std::uint16_t v : {std::uint16_t{1}, std::uint16_t{3}, std::uint16_t{3}, std::uint16_t{60}}) {
    const std::size_t avant_supp = a_.size();
    const bool parti = a_.erase(v);
    // supp may release the very node that ra_.s designates, so its result must be stored back.
    ra_.s = supp(ra_.s, v);
    pareils(a_, ra_.s);
    EXPECT_EQ(parti, a_.size() + 1 == avant_supp) << v;
    // With the check above, this rules out a false answer after any change in size, and a true one
    // unless exactly one node went.
    EXPECT_EQ(parti, a_.size() != avant_supp) << v;
  }
  a_.insert(9);
  ra_.s = ins(ra_.s, 9);
  pareils(a_, ra_.s);
  EXPECT_EQ(*std::prev(a_.end()), 9) << "the value inserted is displayed last";
  a_.clear();
  EXPECT_TRUE(a_.empty());
  EXPECT_EQ(a_.size(), 0U);
  EXPECT_FALSE(a_.erase(9));
}

TEST_P(Ensemble, CopieDeplaceEtEchangeGardentLOrdre) {
  ensemble copie(a_);
  pareils(copie, ra_.s);
  // Two empty sets both hold a null ring, so differing pointers can be required only when there
  // are nodes.
  EXPECT_TRUE(copie.empty() || copie.get() != a_.get()) << "a copy has rings of its own";
  copie = b_;
  pareils(copie, rb_.s);
  ensemble pris(std::move(copie));
  pareils(pris, rb_.s);
  EXPECT_TRUE(copie.empty());  // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move): moved from is empty
  EXPECT_EQ(copie.size(), 0U);
  // A moved-from set must still accept an assignment.
  copie = std::move(pris);
  pareils(copie, rb_.s);
  swap(copie, a_);
  pareils(a_, rb_.s);
  pareils(copie, ra_.s);
  ensemble& meme = copie;
  // Self-assignment must keep the values; releasing the old nodes before copying them would lose
  // the source.
  copie = meme;
  pareils(copie, ra_.s);
}

TEST_P(Ensemble, PasseSonAnneauAuC) {
  ensemble adopte(construire(GetParam().a));
  pareils(adopte, ra_.s);
  // release gives up ownership, so the ring needs a new owner at once or its nodes would leak.
  const garde rendu(adopte.release());
  EXPECT_TRUE(adopte.empty());
  EXPECT_EQ(adopte.size(), 0U);
  EXPECT_EQ(affiches(rendu.s), affiches(ra_.s));
}

// The name of each case becomes part of the test's name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(Cas, Ensemble,
                         testing::Values(cas_ensemble{"vides", {}, {}}, cas_ensemble{"un", {7}, {}},
                                         cas_ensemble{"vide_et_un", {}, {7}},
                                         cas_ensemble{"repetes", {3, 1, 3, 2, 60}, {3, 9, 1}},
                                         cas_ensemble{"egaux", {4, 5, 6}, {6, 4, 5, 5}},
                                         cas_ensemble{"inclus", {2, 3}, {1, 2, 3, 4}},
                                         cas_ensemble{"references", {50, 40, 30, 20, 10, 1}, {1, 2, 3, 4, 5, 50}}),
                         [](const testing::TestParamInfo<cas_ensemble>& i) { return std::string(i.param.nom); });

// Past 65,535 nodes, where card keeps only 16 bits.
class Grand : public testing::TestWithParam<std::size_t> {};

TEST_P(Grand, SizeCompteToutesLesValeurs) {
  const std::size_t n = GetParam();
  ensemble e;
  garde r;
  for (std::size_t i = 0; i < n; ++i) {
    // The cast wraps past 65,535: with n = 70000, the values 0 to 4463 are inserted twice.
    e.insert(static_cast<std::uint16_t>(i));
    r.s = ins(r.s, static_cast<std::uint16_t>(i));
  }
  EXPECT_EQ(e.size(), n);
  // card gives 65535, 0 and 4464 for the three sizes.
  EXPECT_EQ(card(e.get()), static_cast<std::uint16_t>(n));
  // One node goes even where 0 is present twice, as with 70000.
  EXPECT_TRUE(e.erase(0));
  EXPECT_EQ(e.size(), n - 1);
  // The ring from ins still has its 0, so adopting it must count n nodes, not n - 1.
  const ensemble adopte(r.lacher());
  EXPECT_EQ(adopte.size(), n);
  EXPECT_EQ(ensemble(adopte).size(), n);
}

// The largest count that fits 16 bits, the first that wraps to zero, and one well beyond.
INSTANTIATE_TEST_SUITE_P(Tailles, Grand, testing::Values(65535, 65536, 70000));

}  // namespace
