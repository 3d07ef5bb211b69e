// The search for the first true index on several threads gives what a
// search one by one gives.
#include "parallele.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A vector of booleans stands for the answers of a predicate, and premier_vrai must find the
// lowest true index whatever the number of threads. The parameterised suite repeats each case with
// several thread counts and counts the calls, which bounds the work as well as the result. A
// separate test throws from inside a call and checks that the error comes back to the caller and
// that the remaining indices are given up.
struct cas {
  const char* nom;
  std::vector<bool> valeurs;
  std::optional<std::size_t> premier;
};

void PrintTo(const cas& c, std::ostream* os) { *os << c.nom; }

class PremierVrai : public testing::TestWithParam<cas> {};

TEST_P(PremierVrai, LeMemeSurChaqueNombreDeFils) {
  const cas& c = GetParam();
  // One thread gives the plain sequential search, the others share the work; with the empty vector
  // there are more threads than indices.
  for (const unsigned fils : {1U, 2U, 3U, 16U}) {
    // Atomic because the predicate runs on several threads at once, and new for each thread count
    // so that the bounds apply to one search.
    std::atomic<std::size_t> appels{0};
    const auto r = premier_vrai(c.valeurs.size(), fils, [&](std::size_t i) {
      ++appels;
      return static_cast<bool>(c.valeurs[i]);
    });
    EXPECT_EQ(r, c.premier) << fils << " fils";
    // Every index up to the one found is tried, and no index is tried twice.
    EXPECT_GE(appels.load(), c.premier ? *c.premier + 1 : c.valeurs.size());
    EXPECT_LE(appels.load(), c.valeurs.size());
  }
}

std::string nom(const testing::TestParamInfo<cas>& i) { return i.param.nom; }

// In le_premier all 40 are true, and a thread that finds index 3 sooner must not win over 0. In
// le_dernier all 40 calls are needed. In plusieurs the answer is 17, so at least 18 calls are made
// and at most 100.
INSTANTIATE_TEST_SUITE_P(Parallele, PremierVrai,
                         testing::Values(cas{"aucun", std::vector<bool>(40, false), std::nullopt},
                                         cas{"vide", {}, std::nullopt},
                                         cas{"le_premier", std::vector<bool>(40, true), 0},
                                         cas{"le_dernier",
                                             [] {
                                               std::vector<bool> v(40, false);
                                               v.back() = true;
                                               return v;
                                             }(),
                                             39},
                                         cas{"plusieurs",
                                             [] {
                                               std::vector<bool> v(100, false);
                                               v[17] = v[18] = v[60] = true;
                                               return v;
                                             }(),
                                             17}),
                         nom);

// An exception that leaves a std::thread's own function ends the process, so the search has to
// carry it over to the calling thread.
TEST(Parallele, UneExceptionRevientEtArreteLaDistribution) {
  std::atomic<std::size_t> appels{0};
  // Each call long enough that the others could not get far meanwhile.
  EXPECT_THROW(premier_vrai(10000, 4,
                            [&](std::size_t i) {
                              // Counted before the throw, so the failing call is part of the
                              // total.
                              ++appels;
                              if (i == 5) throw std::runtime_error("essai");
                              std::this_thread::sleep_for(std::chrono::microseconds(200));
                              return false;
                            }),
               std::runtime_error);
  // Without a stop, the other threads would go on through the 10000 indices; the bound leaves room
  // for the calls already under way.
  EXPECT_LT(appels.load(), 100U);
}

}  // namespace
