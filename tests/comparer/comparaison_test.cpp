// How a run differs from the reference's: its kind, the first differing
// byte, and which differences shrinking takes for the same.
#include "comparaison.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

namespace {

// Two value-parameterised suites share this file: a table of cases feeds each one, and each case's
// name becomes part of its test's name. The first suite compares a varied run with the fixed run
// attendu, seven bytes of output and status 0, and checks the kind, the code and the byte. The
// second gives meme_facon pairs of differences written out by hand, so it does not depend on what
// comparer finds. Nothing is modified between cases, so they can run in any order or alone.
const issue attendu{.sortie = "abc\ndef", .f = fin::statut, .code = 0};

struct cas {
  const char* nom;
  issue obtenu;
  std::optional<genre> g;
  int code;
  std::size_t octet;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const cas& c, std::ostream* os) { *os << c.nom; }

class Comparer : public testing::TestWithParam<cas> {};

TEST_P(Comparer, DitLaSorteEtLePremierOctet) {
  const cas& c = GetParam();
  const std::optional<ecart> e = comparer(attendu, c.obtenu);
  // Fatal on purpose: when only one side holds a difference, the lines below would dereference an
  // empty optional.
  ASSERT_EQ(e.has_value(), c.g.has_value());
  // Past the assertion, an empty e means that an empty result was expected too, so the code and
  // byte written in such a case are not looked at.
  if (!e) return;
  EXPECT_EQ(e->g, *c.g);
  EXPECT_EQ(e->code, c.code);
  EXPECT_EQ(e->octet, c.octet);
}

std::string nom(const testing::TestParamInfo<cas>& i) { return i.param.nom; }

// Bytes count from 0: in "abc\ndxf" the x stands at 5. When one output begins the other, the byte
// is the shorter length: 3 for "abc", 7 for "abc\ndefg" and for equal outputs. An output
// difference comes before a status difference, which still shows in the code (sortie, 1); a
// signal, a timeout or an excess comes before the output, as "ab" with delai shows.
INSTANTIATE_TEST_SUITE_P(
    Comparaison, Comparer,
    testing::Values(
        cas{"les_memes", {.sortie = "abc\ndef", .f = fin::statut, .code = 0}, std::nullopt, 0, 0},
        cas{"un_octet", {.sortie = "abc\ndxf", .f = fin::statut, .code = 0}, genre::sortie, 0, 5},
        cas{"plus_courte", {.sortie = "abc", .f = fin::statut, .code = 0}, genre::sortie, 0, 3},
        cas{"plus_longue", {.sortie = "abc\ndefg", .f = fin::statut, .code = 0}, genre::sortie, 0, 7},
        cas{"sortie_et_statut", {.sortie = "x", .f = fin::statut, .code = 1}, genre::sortie, 1, 0},
        cas{"statut_seul", {.sortie = "abc\ndef", .f = fin::statut, .code = 3}, genre::statut, 3, 7},
        cas{"signal", {.sortie = "abc\ndef", .f = fin::signal, .code = SIGSEGV}, genre::signal, SIGSEGV, 7},
        cas{"delai", {.sortie = "ab", .f = fin::delai, .code = 0}, genre::delai, 0, 2},
        cas{"trop_long", {.sortie = "abc\ndefxxxx", .f = fin::trop_long, .code = 0}, genre::trop_long, 0, 7}),
    nom);

struct cas_facon {
  const char* nom;
  ecart a;
  ecart b;
  bool meme;
};

void PrintTo(const cas_facon& c, std::ostream* os) { *os << c.nom; }

class MemeFacon : public testing::TestWithParam<cas_facon> {};

TEST_P(MemeFacon, LaMemeSorteEtLeMemeCode) {
  EXPECT_EQ(meme_facon(GetParam().a, GetParam().b), GetParam().meme);
  // The pair is tried in the other order as well, since the answer must be symmetric.
  EXPECT_EQ(meme_facon(GetParam().b, GetParam().a), GetParam().meme);
}

std::string nom_facon(const testing::TestParamInfo<cas_facon>& i) { return i.param.nom; }

// The byte does not count in any of these pairs: 10 and 99 still match. The code counts for
// signals and statuses (2 against 3 differ) but not for outputs, where codes 0 and 1 are taken for
// the same.
INSTANTIATE_TEST_SUITE_P(
    Comparaison, MemeFacon,
    testing::Values(cas_facon{"sorties_ailleurs", {genre::sortie, 0, 10}, {genre::sortie, 1, 99}, true},
                    cas_facon{"sortes_differentes", {genre::sortie, 0, 10}, {genre::delai, 0, 10}, false},
                    cas_facon{"meme_signal", {genre::signal, SIGSEGV, 1}, {genre::signal, SIGSEGV, 5}, true},
                    cas_facon{"autre_signal", {genre::signal, SIGSEGV, 1}, {genre::signal, SIGABRT, 1}, false},
                    cas_facon{"meme_statut", {genre::statut, 2, 1}, {genre::statut, 2, 1}, true},
                    cas_facon{"autre_statut", {genre::statut, 2, 1}, {genre::statut, 3, 1}, false},
                    cas_facon{"delais", {genre::delai, 0, 0}, {genre::delai, 0, 40}, true}),
    nom_facon);

}  // namespace
