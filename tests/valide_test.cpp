// valide on broken rings: it must answer false, never crash. The nodes are
// the test's own, on the stack, so that no link has to stay sound.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ens_dch.h"

namespace {

// Four nodes, linked as the ring 0, 1, 2, 3 in forward order.
struct quatre {
  std::array<maillon, 4> m{};
  // The links are addresses inside this object, so a copy would still point to the nodes of the
  // original. Adding the size before subtracting 1 keeps the unsigned index from wrapping: node 0
  // gets (0 + 4 - 1) % 4 = 3 as its predecessor.
  quatre() {
    for (std::size_t i = 0; i < m.size(); ++i) {
      m[i].val = static_cast<std::uint16_t>(i);
      m[i].suiv = &m[(i + 1) % m.size()];
      m[i].prec = &m[(i + m.size() - 1) % m.size()];
    }
  }
};

// casser damages a sound ring in place. It is a plain function pointer, so the lambdas in the
// table must not capture anything.
struct cas_casse {
  const char* nom;
  void (*casser)(std::array<maillon, 4>&);
};

void PrintTo(const cas_casse& c, std::ostream* os) { *os << c.nom; }

class AnneauCasse : public testing::TestWithParam<cas_casse> {};

TEST_P(AnneauCasse, EstRefuse) {
  quatre q;
  // The ring is first checked to be sound, so the refusal below can only be due to the damage.
  // Node 0 is the head given to valide both times.
  ASSERT_TRUE(valide(q.m.data()));
  GetParam().casser(q.m);
  EXPECT_FALSE(valide(q.m.data()));
}

INSTANTIATE_TEST_SUITE_P(Cas, AnneauCasse,
                         testing::Values(cas_casse{"tete_sans_liens", [](auto& m) { m[0].prec = m[0].suiv = nullptr; }},
                                         cas_casse{"suiv_nul_au_milieu", [](auto& m) { m[2].suiv = nullptr; }},
                                         cas_casse{"prec_nul_au_milieu", [](auto& m) { m[2].prec = nullptr; }},
                                         cas_casse{"prec_nul_au_dernier", [](auto& m) { m[3].prec = nullptr; }},
                                         cas_casse{"lie_par_suiv_seulement",
                                                   [](auto& m) {
                                                     for (maillon& n : m) n.prec = nullptr;
                                                   }},
                                         cas_casse{"lie_par_prec_seulement",
                                                   [](auto& m) {
                                                     for (maillon& n : m) n.suiv = nullptr;
                                                   }},
                                         // Forward, 0 1 2 3 then 1 again, the loop itself sound both ways.
                                         cas_casse{"rho_en_avant",
                                                   [](auto& m) {
                                                     // The walk from 0 enters the loop 1 2 3 and never
                                                     // comes back to 0, so waiting for the head would not
                                                     // end. Inside the loop the links agree both ways;
                                                     // only 0 to 1 disagrees, since the prec of 1 is now
                                                     // 3.
                                                     m[3].suiv = &m[1];
                                                     m[1].prec = &m[3];
                                                   }},
                                         cas_casse{"rho_en_avant_qui_garde_prec", [](auto& m) { m[3].suiv = &m[1]; }},
                                         cas_casse{"rho_sur_un_maillon",
                                                   [](auto& m) {
                                                     m[1].suiv = &m[1];
                                                     m[1].prec = &m[1];
                                                   }},
                                         cas_casse{"rho_en_arriere",
                                                   [](auto& m) {
                                                     m[1].prec = &m[3];
                                                     m[3].suiv = &m[1];
                                                     // Going backward, the head returns to itself at once
                                                     // and looks like a ring of one node, while going
                                                     // forward it leads into the loop 1 2 3. A check that
                                                     // followed prec alone would accept it.
                                                     m[0].prec = &m[0];
                                                   }},
                                         cas_casse{"tete_bouclee_sur_elle_meme", [](auto& m) { m[0].suiv = &m[0]; }}),
                         [](const testing::TestParamInfo<cas_casse>& i) { return std::string(i.param.nom); });

// A lone node is a ring only when both links point to itself. The two refusals cover no link at
// all and then prec alone, so neither a null nor a half-made link passes.
TEST(Valide, UnMaillonSeulLieASoiMemeEstUnAnneau) {
  maillon n{nullptr, 7, nullptr};
  EXPECT_FALSE(valide(&n));
  n.prec = &n;
  EXPECT_FALSE(valide(&n));
  n.suiv = &n;
  EXPECT_TRUE(valide(&n));
}

}  // namespace
