// The sessions: the same bytes for the same seed and number, every one
// admissible, and among a thousand every command, odd input and ending.
#include "sessions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "reference.h"

namespace {

// Sessions are generated from a seed and a number, and the tests look at them in bulk: same seed
// and number give the same bytes, a hash fixes those bytes for good, and every session of seed 1
// is admissible. To see which commands occur, fins_de_commandes splits a session the way the
// dialogue reads it and choix takes the first character of each part. The last tables check
// admissible and fins_de_commandes on short inputs, since the tests above rely on both, and one
// test runs the reference.
constexpr std::uint64_t combien = 1000;

// Numbers start at 1 and include combien, so the result holds sessions 1 to 1000 in order.
std::vector<std::string> mille(std::uint64_t graine) {
  std::vector<std::string> s;
  for (std::uint64_t i = 1; i <= combien; ++i) s.push_back(session(graine, i));
  return s;
}

// Repeating a seed must repeat everything, while another seed, or another number under the same
// seed, must give something else; otherwise the sessions would add no coverage.
TEST(Sessions, LesMemesOctetsPourLaMemeGraineEtLeMemeNumero) {
  EXPECT_EQ(mille(7), mille(7));
  EXPECT_NE(mille(7), mille(8));
  EXPECT_NE(session(7, 1), session(7, 2));
}

// The same bytes with every compiler and standard library, so that a seed
// given in a report makes the same sessions anywhere: the FNV-1a hash of
// the first 300 sessions of seed 1, each ended by a zero byte.
TEST(Sessions, LesMemesOctetsPartout) {
  std::uint64_t h = 14695981039346656037U;
  for (std::uint64_t i = 1; i <= 300; ++i) {
    // The zero byte marks where a session ends; without it, moving bytes from the end of one
    // session to the start of the next would leave the hash unchanged.
    const std::string s = session(1, i) + '\0';
    for (const char c : s) {
      // Without the cast, a byte such as 0xE9 would be negative where char is signed and would
      // flip the upper bits of h too, so the hash would depend on the platform.
      h ^= static_cast<unsigned char>(c);
      // Unsigned arithmetic wraps modulo 2^64, as this hash requires. The multiplication comes
      // after the exclusive or; the other order gives a different hash.
      h *= 1099511628211U;
    }
  }
  // Any change to the bytes generated for these sessions changes this value, and seeds noted in
  // earlier reports then no longer lead to the same sessions.
  EXPECT_EQ(h, 1805017138103613859U);
}

TEST(Sessions, ToutesAdmissibles) {
  for (const std::string& s : mille(1)) EXPECT_TRUE(admissible(s)) << s;
}

// Returns: the choices that the dialogue reads in s, in order.
std::string choix(const std::string& s) {
  std::string c;
  std::size_t debut = 0;
  for (const std::size_t fin : fins_de_commandes(s)) {
    // The empty input has the single end 0, so there is no character to read. For "k\nq\nb\n" the
    // ends are 2 and 3: k and q are taken, and the b after q is left out because the dialogue does
    // not reach it.
    if (fin > debut) c += s[debut];
    debut = fin;
  }
  return c;
}

// The choices of all thousand sessions are pooled, so each character must occur at least once
// somewhere. The newline, x, A and 7 stand for the unknown choices.
TEST(Sessions, ChaqueChoixDuMenuEtDesChoixInconnus) {
  std::set<char> vus;
  for (const std::string& s : mille(1)) {
    for (const char c : choix(s)) vus.insert(c);
  }
  for (const char c : std::string("abcdefghijklmq\nxA7")) EXPECT_TRUE(vus.contains(c)) << c;
}

struct trait {
  const char* nom;
  // Answers whether one session has the trait; the lambdas in the table capture nothing and so
  // convert to this pointer.
  bool (*a)(const std::string&);
};

bool contient(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

void PrintTo(const trait& t, std::ostream* os) { *os << t.nom; }

class Traits : public testing::TestWithParam<trait> {};

// Each odd input and each ending comes up in some sessions, not in all.
TEST_P(Traits, DansQuelquesSessions) {
  const std::vector<std::string> s = mille(1);
  const auto n = std::count_if(s.begin(), s.end(), GetParam().a);
  // More than five, so that a trait does not hang on a lucky session or two, and fewer than all,
  // so that sessions without it exist as well.
  EXPECT_GT(n, 5);
  EXPECT_LT(n, static_cast<std::ptrdiff_t>(combien));
}

std::string nom(const testing::TestParamInfo<trait>& i) { return i.param.nom; }

INSTANTIATE_TEST_SUITE_P(
    Sessions, Traits,
    testing::Values(trait{"vide", [](const std::string& s) { return s.empty(); }},
                    trait{"finit_par_q", [](const std::string& s) { return s.ends_with("q\n"); }},
                    trait{"sans_q",
                          [](const std::string& s) {
                            const std::string c = choix(s);
                            // The empty session has no q either, but it has its own trait and
                            // would blur this one.
                            return !s.empty() && c.find('q') == std::string::npos;
                          }},
                    trait{"texte_apres_q",
                          [](const std::string& s) {
                            // The list has an element even for an empty input, {0}, so back() can
                            // be called on every session. An end before the last byte means that
                            // text is left unread.
                            const std::size_t fin = fins_de_commandes(s).back();
                            return fin < s.size();
                          }},
                    trait{"crlf", [](const std::string& s) { return contient(s, "\r\n"); }},
                    trait{"hors_de_16_bits", [](const std::string& s) { return contient(s, "65536"); }},
                    trait{"negatif", [](const std::string& s) { return contient(s, "-70000"); }},
                    trait{"pas_un_entier", [](const std::string& s) { return contient(s, "abc"); }},
                    trait{"virgules", [](const std::string& s) { return contient(s, ","); }},
                    trait{"grand_ensemble",
                          [](const std::string& s) { return std::count(s.begin(), s.end(), '\n') > 400; }},
                    trait{"octet_latin", [](const std::string& s) { return contient(s, "\xE9"); }}),
    nom);

struct cas_admissible {
  const char* nom;
  const char* entree;
  bool admis;
};

void PrintTo(const cas_admissible& c, std::ostream* os) { *os << c.nom; }

class Admissible : public testing::TestWithParam<cas_admissible> {};

TEST_P(Admissible, SelonLesDeuxCas) { EXPECT_EQ(admissible(GetParam().entree), GetParam().admis); }

std::string nom_admissible(const testing::TestParamInfo<cas_admissible>& i) { return i.param.nom; }

// The largest number accepted is 2147483647, 2^31 - 1, and one more is refused. Leading zeros do
// not count, so 22 digits can still be admissible and the number of digits alone does not decide.
// The rule also holds inside a set, as with 99999999999. A sign as the very last byte is refused,
// while the same sign followed by a blank is accepted.
INSTANTIATE_TEST_SUITE_P(Sessions, Admissible,
                         testing::Values(cas_admissible{"vide", "", true}, cas_admissible{"simple", "b\n5\nq\n", true},
                                         cas_admissible{"plus_grand_32_bits", "b\n2147483647\n", true},
                                         cas_admissible{"zeros_en_tete", "b\n0000000000002147483647\n", true},
                                         cas_admissible{"au_dela_de_32_bits", "b\n2147483648\n", false},
                                         cas_admissible{"tres_long", "a\n1 99999999999 -1\n", false},
                                         cas_admissible{"signe_a_la_fin", "b\n-", false},
                                         cas_admissible{"plus_a_la_fin", "a\n3 +", false},
                                         cas_admissible{"signe_puis_blanc", "b\n- ", true}),
                         nom_admissible);

struct cas_fins {
  const char* nom;
  const char* entree;
  // Each value is the offset just past a command, so it is also where the next one starts.
  std::vector<std::size_t> fins;
};

void PrintTo(const cas_fins& c, std::ostream* os) { *os << c.nom; }

class FinsDeCommandes : public testing::TestWithParam<cas_fins> {};

TEST_P(FinsDeCommandes, CommeLeDialogueLesLit) { EXPECT_EQ(fins_de_commandes(GetParam().entree), GetParam().fins); }

std::string nom_fins(const testing::TestParamInfo<cas_fins>& i) { return i.param.nom; }

// In "b\n5\na\n1 2 -1\nk\n", b takes its operand and newline and ends at 4, a reads its set up to
// -1 and ends at 13, and k ends at 15. A set may run over two lines, ending at 9 in the next case.
// The letter q ends the list without its newline, at 1. A set cut short by the end of the input
// ends there, at 5.
INSTANTIATE_TEST_SUITE_P(Reference, FinsDeCommandes,
                         testing::Values(cas_fins{"vide", "", {0}}, cas_fins{"q", "q\n", {1}},
                                         cas_fins{"texte_apres_q", "k\nq\nb\n", {2, 3}},
                                         cas_fins{"operandes", "b\n5\na\n1 2 -1\nk\n", {4, 13, 15}},
                                         cas_fins{"ensemble_sur_deux_lignes", "e\n1\n2 -1\nk", {9, 10}},
                                         cas_fins{"fin_au_milieu", "a\n1 2", {5}}),
                         nom_fins);

TEST(Reference, EcritCeQueUensEcritEtFinitAvecZero) {
  const issue i = reference("i\nk\nq\n");
  EXPECT_EQ(i.f, fin::statut);
  EXPECT_EQ(i.code, 0);
  EXPECT_NE(i.sortie.find("\nCardinalite : 50\n"), std::string::npos);
  // The last prompt is written before q is read and nothing follows it, so the output has no final
  // newline.
  EXPECT_TRUE(i.sortie.ends_with("\n\nChoix :"));
}

}  // namespace
