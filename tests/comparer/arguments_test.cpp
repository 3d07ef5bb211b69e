// The checker's command line: each option's values, the program's command,
// and every way of getting it wrong.
#include "arguments.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Takes the words without the program's own name in front, as the cases below are written. The
// pointers are to string literals, which live as long as the program, so nothing has to keep them
// alive.
lecture_arguments lire(const std::vector<const char*>& mots) { return lire_arguments(mots); }

// The rows fill these fields by position, so a field added or moved here has to be added or moved
// in every row too. The fields after mots are the settings expected from it.
struct cas_valide {
  const char* nom;
  std::vector<const char*> mots;
  std::uint64_t sessions;
  // All 64 bits count: the row "toutes" gives 18446744073709551615, which is 2^64 - 1, and the row
  // "graine_trop_grande" below shows that one more is refused.
  std::uint64_t graine;
  // The option is written in seconds and kept in milliseconds: "0.25" gives 250ms and "0,5" gives
  // 500ms.
  std::chrono::milliseconds delai;
  std::uint64_t memoire_mio;
  // Empty when --minimum is not given. An empty name cannot stand for that, since "--minimum=" is
  // an error.
  std::optional<std::string> minimum;
  // The program's name and then its own words, without the -- that may come before them.
  std::vector<std::string> commande;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// cas_valide. Without it a failure would show the bytes of the struct in place of the row's name.
void PrintTo(const cas_valide& c, std::ostream* os) { *os << c.nom; }

class Valides : public testing::TestWithParam<cas_valide> {};

TEST_P(Valides, DonnentLesReglages) {
  const cas_valide& c = GetParam();
  const lecture_arguments l = lire(c.mots);
  // The message after << is evaluated when the assertion fails, so *l.erreur is read just when
  // there is an error to read.
  ASSERT_FALSE(l.erreur) << *l.erreur;
  EXPECT_EQ(l.r.sessions, c.sessions);
  EXPECT_EQ(l.r.graine, c.graine);
  EXPECT_EQ(l.r.delai, c.delai);
  EXPECT_EQ(l.r.memoire_mio, c.memoire_mio);
  EXPECT_EQ(l.r.minimum, c.minimum);
  EXPECT_EQ(l.r.commande, c.commande);
  // Needed for the rows where --help or --version belongs to the program: the command could be
  // right while the words were also taken as the checker's own request.
  EXPECT_EQ(l.r.d, demande::comparaison);
}

// The name becomes the end of the test's name, so it has to be unique within its suite and made of
// letters, digits and underscores.
std::string nom(const testing::TestParamInfo<cas_valide>& i) { return i.param.nom; }

// The first row fixes the defaults that the others repeat for what they leave out: 1000 sessions,
// seed 1, 2000ms, 512 and no minimum. In "toutes" the second --sessions comes after --, so it
// stays in the command and changes nothing. "0.001" is the shortest delay accepted and has to give
// 1ms, not round down to 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Valides,
    testing::Values(cas_valide{"par_defaut", {"--", "./tp"}, 1000, 1, 2000ms, 512, std::nullopt, {"./tp"}},
                    cas_valide{"sans_tirets", {"./tp", "-v"}, 1000, 1, 2000ms, 512, std::nullopt, {"./tp", "-v"}},
                    cas_valide{"toutes",
                               {"--sessions", "50", "--graine", "18446744073709551615", "--delai", "0.25", "--memoire",
                                "0", "--minimum", "court.txt", "--", "tp", "--sessions"},
                               50,
                               18446744073709551615U,
                               250ms,
                               0,
                               "court.txt",
                               {"tp", "--sessions"}},
                    cas_valide{"avec_egal",
                               {"--sessions=7", "--graine=0", "--delai=3", "--memoire=64", "--minimum=m", "--", "tp"},
                               7,
                               0,
                               3000ms,
                               64,
                               "m",
                               {"tp"}},
                    cas_valide{"virgule_decimale", {"--delai", "0,5", "tp"}, 1000, 1, 500ms, 512, std::nullopt, {"tp"}},
                    cas_valide{
                        "delai_au_plus_juste", {"--delai", "0.001", "tp"}, 1000, 1, 1ms, 512, std::nullopt, {"tp"}},
                    cas_valide{"derniere_fois_gagne",
                               {"--sessions", "3", "--sessions", "4", "tp"},
                               4,
                               1,
                               2000ms,
                               512,
                               std::nullopt,
                               {"tp"}}),
    nom);

// After --, or from the program's name on, the words are the program's own.
INSTANTIATE_TEST_SUITE_P(
    DuProgramme, Valides,
    testing::Values(
        cas_valide{
            "aide_apres_les_tirets", {"--", "tp", "--help"}, 1000, 1, 2000ms, 512, std::nullopt, {"tp", "--help"}},
        cas_valide{"version_apres_le_programme",
                   {"tp", "--version", "--aide"},
                   1000,
                   1,
                   2000ms,
                   512,
                   std::nullopt,
                   {"tp", "--version", "--aide"}}),
    nom);

// The message is compared whole, so a change of wording in the parser has to be made in these rows
// as well.
struct cas_erreur {
  const char* nom;
  std::vector<const char*> mots;
  const char* erreur;
};

void PrintTo(const cas_erreur& c, std::ostream* os) { *os << c.nom; }

class Erreurs : public testing::TestWithParam<cas_erreur> {};

TEST_P(Erreurs, DisentCeQuiNeVaPas) {
  const lecture_arguments l = lire(GetParam().mots);
  // Has to stop the test here, since reading an empty optional on the next line is undefined.
  ASSERT_TRUE(l.erreur);
  // One side is a std::string, so the characters are compared and not the pointers.
  EXPECT_EQ(*l.erreur, GetParam().erreur);
}

std::string nom_erreur(const testing::TestParamInfo<cas_erreur>& i) { return i.param.nom; }

// The numeric rows sit just outside their ranges: 0 and 1000000001 for the sessions, 3601 for the
// delay, 1048577 for the memory. A message ends with " : " and the word at fault, except where
// that word is empty, as with "--sessions=". Words are read from left to right: an unknown option
// before --help is reported, and the word after --sessions is its value even when it is --help.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Erreurs,
    testing::Values(
        cas_erreur{"rien", {}, "il manque le programme a comparer"},
        cas_erreur{"tirets_seuls", {"--"}, "il manque le programme a comparer"},
        cas_erreur{"inconnue", {"--bof", "tp"}, "option inconnue : --bof"},
        cas_erreur{"sans_valeur", {"--sessions"}, "--sessions attend une valeur"},
        cas_erreur{"zero_session", {"--sessions", "0", "tp"}, "--sessions attend un nombre de 1 a 1000000000 : 0"},
        cas_erreur{"trop_de_sessions",
                   {"--sessions", "1000000001", "tp"},
                   "--sessions attend un nombre de 1 a 1000000000 : 1000000001"},
        cas_erreur{"sessions_negatives", {"--sessions=-3", "tp"}, "--sessions attend un nombre de 1 a 1000000000 : -3"},
        cas_erreur{
            "graine_texte", {"--graine", "abc", "tp"}, "--graine attend un entier de 0 a 18446744073709551615 : abc"},
        cas_erreur{"graine_trop_grande",
                   {"--graine", "18446744073709551616", "tp"},
                   "--graine attend un entier de 0 a 18446744073709551615 : 18446744073709551616"},
        cas_erreur{"delai_nul", {"--delai", "0", "tp"}, "--delai attend une duree en secondes, de 0,001 a 3600 : 0"},
        cas_erreur{"delai_trop_long",
                   {"--delai", "3601", "tp"},
                   "--delai attend une duree en secondes, de 0,001 a 3600 : 3601"},
        cas_erreur{
            "delai_texte", {"--delai", "2s", "tp"}, "--delai attend une duree en secondes, de 0,001 a 3600 : 2s"},
        cas_erreur{"memoire_trop_grande",
                   {"--memoire", "1048577", "tp"},
                   "--memoire attend un nombre de mebioctets de 0 a 1048576 : 1048577"},
        cas_erreur{"minimum_vide", {"--minimum=", "tp"}, "--minimum attend un nom de fichier"},
        cas_erreur{"valeur_vide", {"--sessions=", "tp"}, "--sessions attend un nombre de 1 a 1000000000"},
        cas_erreur{"inconnue_avant_l_aide", {"--bof", "--help"}, "option inconnue : --bof"},
        cas_erreur{"aide_avec_valeur", {"--help=oui"}, "--help n'attend pas de valeur : oui"},
        cas_erreur{"version_avec_valeur_vide", {"--version=", "tp"}, "--version n'attend pas de valeur"},
        cas_erreur{"aide_prise_pour_valeur",
                   {"--sessions", "--help"},
                   "--sessions attend un nombre de 1 a 1000000000 : --help"}),
    nom_erreur);

// --help, --aide and --version ask for their text alone: the first of them
// wins, and nothing after it is read, not even to find the program.
struct cas_texte {
  const char* nom;
  std::vector<const char*> mots;
  // The request expected, which is that of the first such option where there are two.
  demande d;
};

void PrintTo(const cas_texte& c, std::ostream* os) { *os << c.nom; }

class Demandes : public testing::TestWithParam<cas_texte> {};

TEST_P(Demandes, UnTexteSeul) {
  const lecture_arguments l = lire(GetParam().mots);
  ASSERT_FALSE(l.erreur) << *l.erreur;
  EXPECT_EQ(l.r.d, GetParam().d);
  // Stays empty even in the row "avant_le_programme", where tp follows --help: reading has stopped
  // by then.
  EXPECT_EQ(l.r.commande, std::vector<std::string>{});
}

std::string nom_texte(const testing::TestParamInfo<cas_texte>& i) { return i.param.nom; }

// The pairs in both orders show that position decides and not a fixed priority: --version then
// --aide gives version, --help then --version gives aide. The last two rows put an unknown option
// and a bad value after the request, and neither may turn into an error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Demandes,
    testing::Values(cas_texte{"aide", {"--help"}, demande::aide},
                    cas_texte{"aide_en_francais", {"--aide"}, demande::aide},
                    cas_texte{"version", {"--version"}, demande::version},
                    cas_texte{"version_avant_l_aide", {"--version", "--aide"}, demande::version},
                    cas_texte{"aide_avant_la_version", {"--help", "--version"}, demande::aide},
                    cas_texte{"apres_des_options", {"--sessions", "5", "--graine=3", "--version"}, demande::version},
                    cas_texte{"avant_le_programme", {"--help", "--", "tp"}, demande::aide},
                    cas_texte{"la_suite_n_est_pas_lue", {"--aide", "--bof"}, demande::aide},
                    cas_texte{
                        "la_suite_n_est_pas_lue_meme_fausse", {"--version", "--sessions", "0"}, demande::version}),
    nom_texte);

// Mixes the two ways of giving a value, "--csv c.csv" and "--junit=j.xml", in one command.
TEST(Arguments, UneClasseEtSesOptions) {
  const lecture_arguments l = lire({"--asan", "--jobs", "3", "--cc", "clang", "--cflags", "", "--csv", "c.csv",
                                    "--junit=j.xml", "--html", "p.html", "--rapports", "r", "--classe", "tp"});
  ASSERT_FALSE(l.erreur) << *l.erreur;
  EXPECT_TRUE(l.r.asan);
  EXPECT_EQ(l.r.jobs, 3U);
  EXPECT_EQ(l.r.cc, "clang");
  // An empty --cflags is accepted and kept as an empty text, unlike an empty --minimum or
  // --classe. The next test checks the other state, where the option was not given at all.
  EXPECT_EQ(l.r.cflags, "");
  EXPECT_EQ(l.r.csv, "c.csv");
  EXPECT_EQ(l.r.junit, "j.xml");
  EXPECT_EQ(l.r.html, "p.html");
  EXPECT_EQ(l.r.rapports, "r");
  EXPECT_EQ(l.r.classe, "tp");
  // With --classe no program is needed, so its absence is not the error that it is elsewhere.
  EXPECT_TRUE(l.r.commande.empty());
}

TEST(Arguments, SansClasseNiAsanNiJobs) {
  const lecture_arguments l = lire({"--", "./tp"});
  ASSERT_FALSE(l.erreur);
  EXPECT_FALSE(l.r.asan);
  // 0 lies outside the 1 to 4096 that --jobs announces, so it can mean that no number was given.
  EXPECT_EQ(l.r.jobs, 0U);
  EXPECT_FALSE(l.r.classe);
  EXPECT_FALSE(l.r.cflags);
}

// The same shape as cas_erreur, for the rules that tie options to --classe.
struct cas_de_classe {
  const char* nom;
  std::vector<const char*> mots;
  std::string erreur;
};

void PrintTo(const cas_de_classe& c, std::ostream* os) { *os << c.nom; }

class ClasseRefusee : public testing::TestWithParam<cas_de_classe> {};

TEST_P(ClasseRefusee, DitPourquoi) {
  const lecture_arguments l = lire(GetParam().mots);
  ASSERT_TRUE(l.erreur);
  EXPECT_EQ(*l.erreur, GetParam().erreur);
}

std::string nom_de_classe(const testing::TestParamInfo<cas_de_classe>& i) { return i.param.nom; }

// --html needs a class, and a class excludes a program: in "classe_et_programme" the first tp is
// the value of --classe and ./tp is the word too many. An empty value and a missing one have
// different messages.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ClasseRefusee,
    testing::Values(
        cas_de_classe{"html_sans_classe", {"--html", "p.html", "./tp"}, "--html ne sert qu'avec --classe"},
        cas_de_classe{"classe_vide", {"--classe", ""}, "--classe attend une valeur non vide"},
        cas_de_classe{"classe_sans_valeur", {"--classe"}, "--classe attend une valeur"},
        cas_de_classe{"jobs_trop", {"--jobs", "4097", "./tp"}, "--jobs attend un nombre de 1 a 4096 : 4097"},
        cas_de_classe{"classe_et_programme", {"--classe", "tp", "./tp"}, "--classe ne prend pas de programme : ./tp"}),
    nom_de_classe);

}  // namespace
