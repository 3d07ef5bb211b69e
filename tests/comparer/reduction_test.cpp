// Shrinking: the pieces each pass cuts, and the shortest input kept under
// judges whose answer is known.
#include "reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "parallele.h"
#include "reference.h"

namespace {

// Pieces of an input are cut away or replaced for as long as a judge still accepts the result. The
// first table checks the cutting functions alone, turning their offsets back into text so that the
// expected pieces can be read. The other tests run the whole reduction through reduire_avec, with
// juge_temoin as the judge: it answers by the parallel search and records what it was shown, so a
// test can examine the candidates as well as the final input. The last test judges by the
// reference dialogue itself.
std::vector<std::string> textes(std::string_view entree, const std::vector<morceau>& m) {
  std::vector<std::string> t;
  t.reserve(m.size());
  // A piece runs from debut up to fin, fin excluded, hence the length fin - debut.
  for (const morceau& x : m) t.emplace_back(entree.substr(x.debut, x.fin - x.debut));
  return t;
}

struct cas_decoupe {
  const char* nom;
  // A plain function pointer: a lambda can stand here only if it captures nothing, as the one for
  // commands does.
  std::vector<morceau> (*decouper)(std::string_view);
  const char* entree;
  std::vector<std::string> morceaux;
};

void PrintTo(const cas_decoupe& c, std::ostream* os) { *os << c.nom; }

class Decoupe : public testing::TestWithParam<cas_decoupe> {};

TEST_P(Decoupe, EnMorceaux) {
  const cas_decoupe& c = GetParam();
  EXPECT_EQ(textes(c.entree, c.decouper(c.entree)), c.morceaux);
}

std::string nom(const testing::TestParamInfo<cas_decoupe>& i) { return i.param.nom; }

// A line keeps its newline, so cutting it leaves no empty line behind. A number takes its sign and
// the blank or comma after it, but not a newline: +5 is followed by one that stays. A sign without
// digits is no number. For commands, b goes with its operand 5, q ends right after its letter, and
// what follows q forms a last piece, newline included.
INSTANTIATE_TEST_SUITE_P(
    Reduction, Decoupe,
    testing::Values(cas_decoupe{"lignes", par_lignes, "a\n\nbc\nd", {"a\n", "\n", "bc\n", "d"}},
                    cas_decoupe{"lignes_vide", par_lignes, "", {}},
                    cas_decoupe{"nombres", par_nombres, "a\n3 -12,+5\n7", {"3 ", "-12,", "+5", "7"}},
                    cas_decoupe{"signes_seuls", par_nombres, "- + -x", {}},
                    cas_decoupe{"octets", par_octets, "ab\n", {"a", "b", "\n"}},
                    cas_decoupe{"commandes",
                                [](std::string_view e) { return entre_coupures(fins_de_commandes(e), e.size()); },
                                "b\n5\nk\nq\nreste",
                                {"b\n5\n", "k\n", "q", "\nreste"}}),
    nom);

// A judge that answers through the parallel search, as the checker's does,
// and keeps every candidate it was shown.
class juge_temoin {
 public:
  juge_temoin(bool (*garde)(const std::string&), unsigned fils) : garde_(garde), fils_(fils) {}

  std::optional<std::size_t> operator()(const std::vector<std::string>& candidats) {
    // Recorded before the search starts its threads, so vus_ needs no lock; the threads only read
    // the candidates.
    vus_.insert(vus_.end(), candidats.begin(), candidats.end());
    // The lowest accepted index is returned whatever the thread count, which is what makes the
    // reduction repeatable.
    return premier_vrai(candidats.size(), fils_, [&](std::size_t i) { return garde_(candidats[i]); });
  }

  [[nodiscard]] const std::vector<std::string>& vus() const { return vus_; }

 private:
  bool (*garde_)(const std::string&);
  unsigned fils_;
  std::vector<std::string> vus_;
};

// The default filter: every candidate may be shown to the judge.
bool tout(std::string_view /*entree*/) { return true; }

reduction reduire_avec(juge_temoin& j, const std::string& entree, const std::vector<passe>& passes,
                       std::size_t budget = 1000, bool (*recevable)(std::string_view) = tout) {
  // std::ref matters: a copied judge would keep its record to itself, and vus() on the caller's j
  // would stay empty.
  return reduire(entree, passes, std::ref(j), recevable, budget);
}

// Lines go first because they remove much in few trials; bytes then finish the work. The empty
// lists mean that pieces are only cut, not replaced.
const std::vector<passe> lignes_puis_octets{{par_lignes, {}}, {par_octets, {}}};

bool x_et_y(const std::string& s) { return s.find('x') != std::string::npos && s.find('y') != std::string::npos; }

// Cutting keeps the order of what is left, so x stays before y, and the byte pass also removes the
// newlines between them.
TEST(Reduction, GardeLesOctetsQuiComptent) {
  juge_temoin j(x_et_y, 4);
  const reduction r = reduire_avec(j, "a\nx\nbb\ny\nc\n", lignes_puis_octets);
  EXPECT_EQ(r.entree, "xy");
  EXPECT_TRUE(r.achevee);
  EXPECT_GT(r.essais, 0U);
}

// Several threads may try candidates beyond the accepted one. The trial count must not include
// those extra calls, or it would change with the machine and the budget would stop at different
// places.
TEST(Reduction, LeMemeResultatSurChaqueNombreDeFils) {
  const std::string entree = "a 1\nx 22\nbb 3\ny 4\nc\nx\n";
  juge_temoin un(x_et_y, 1);
  juge_temoin plusieurs(x_et_y, 8);
  const reduction a = reduire_avec(un, entree, lignes_puis_octets);
  const reduction b = reduire_avec(plusieurs, entree, lignes_puis_octets);
  EXPECT_EQ(a.entree, b.entree);
  EXPECT_EQ(a.essais, b.essais);
}

// Removing any one of three equal lines gives the same text, so this input produces many repeated
// candidates; a set as large as the record proves that none was shown twice.
TEST(Reduction, NeMontreJamaisDeuxFoisLeMemeCandidat) {
  juge_temoin j(x_et_y, 4);
  (void)reduire_avec(j, "x\nx\nx\ny\ny\ny\n", lignes_puis_octets);
  const std::set<std::string> differents(j.vus().begin(), j.vus().end());
  EXPECT_EQ(differents.size(), j.vus().size());
}

// Stopping early still has to return an input that the judge accepts, even if it is not the
// shortest; the count equals the budget of 3 exactly.
TEST(Reduction, SArreteAuBudget) {
  juge_temoin j(x_et_y, 4);
  const reduction r = reduire_avec(j, "a\nx\nbb\ny\nc\nd\ne\nf\n", lignes_puis_octets, 3);
  EXPECT_FALSE(r.achevee);
  EXPECT_EQ(r.essais, 3U);
  EXPECT_TRUE(x_et_y(r.entree));
}

bool finit_par_une_ligne(std::string_view s) { return s.ends_with('\n'); }

// The filter applies before the judge, as the record shows, and it shapes the result: "xy" would
// satisfy the judge but lacks the final newline.
TEST(Reduction, NEssaieQueLesCandidatsRecevables) {
  juge_temoin j(x_et_y, 4);
  const reduction r = reduire_avec(j, "a\nx\nbb\ny\nc\n", lignes_puis_octets, 1000, finit_par_une_ligne);
  EXPECT_EQ(r.entree, "xy\n");
  EXPECT_TRUE(std::all_of(j.vus().begin(), j.vus().end(), finit_par_une_ligne));
}

// Built so that cutting alone gets stuck: removing either line breaks the second condition, and
// only putting Z in place of something allows the rest to go.
bool z_ou_les_deux(const std::string& s) {
  return s.find('Z') != std::string::npos ||
         (s.find("aaaa") != std::string::npos && s.find("bbbb") != std::string::npos);
}

// Replacing a line by Z makes the rest unnecessary, and the Z itself cannot be cut because the
// empty input is refused.
TEST(Reduction, RemplaceUnGroupeParPlusCourt) {
  juge_temoin j(z_ou_les_deux, 4);
  const reduction r = reduire_avec(j, "aaaa\nbbbb\n", {{par_lignes, {"Z"}}, {par_octets, {}}});
  EXPECT_EQ(r.entree, "Z");
}

// The replacement has 12 bytes and the whole input only 10, so it cannot shorten anything and must
// not even be shown to the judge. Only the two newlines can go, which leaves 8 bytes.
TEST(Reduction, NeRemplaceQueParPlusCourt) {
  juge_temoin j(z_ou_les_deux, 4);
  const reduction r = reduire_avec(j, "aaaa\nbbbb\n", {{par_octets, {"ZZZZZZZZZZZZ"}}});
  EXPECT_EQ(r.entree, "aaaabbbb");
  EXPECT_TRUE(std::none_of(j.vus().begin(), j.vus().end(),
                           [](const std::string& s) { return s.find('Z') != std::string::npos; }));
}

// On the dialogue itself: the input that shows a count of 50.
bool cinquante(const std::string& s) { return reference(s).sortie.find("Cardinalite : 50\n") != std::string::npos; }

// The passes go from whole commands to single bytes. The input contains no i, so the one in the
// result comes from the replacement "i\n", which takes the place of the longer commands that built
// the set.
TEST(Reduction, JusquAuxCommandesQuiComptent) {
  juge_temoin j(cinquante, 4);
  const std::vector<passe> passes{
      {[](std::string_view e) { return entre_coupures(fins_de_commandes(e), e.size()); }, {"i\n"}},
      {par_lignes, {}},
      {par_nombres, {}},
      {par_octets, {}}};
  const std::string entree = "a\n1 2 3 -1\nj\nd\n7\nb\n1\nb\n2\nb\n3\nk\nq\n";
  // The reduction assumes a starting input that the judge accepts; checking it first keeps a
  // change in the dialogue from looking like a fault in the shrinking.
  ASSERT_TRUE(cinquante(entree));
  EXPECT_EQ(reduire_avec(j, entree, passes).entree, "i\nk");
}

}  // namespace
