// The report: where a byte stands, how bytes and inputs are shown, and the
// report of a difference as a whole.
#include "rapport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

using namespace std::chrono_literals;

// The report is checked from its smallest parts up to the whole: first a byte's line and column,
// then the ways to show text, commands, delays and signals, then the excerpt around a difference,
// and last complete reports. Small tables drive most of it, with expected texts written out in
// full, so a change of a single space shows. For whole reports, essai_de builds a trial from an
// input and two runs, letting comparer find the difference, and constat_de puts fixed figures
// around it before rapport turns it into text.
struct cas_position {
  const char* nom;
  const char* texte;
  std::size_t octet;
  position p;
};

void PrintTo(const cas_position& c, std::ostream* os) { *os << c.nom; }

class Position : public testing::TestWithParam<cas_position> {};

// The byte counts from 0 while line and column count from 1, and EXPECT_EQ needs position to have
// an equality operator.
TEST_P(Position, LigneEtColonneDepuisUn) { EXPECT_EQ(position_de(GetParam().texte, GetParam().octet), GetParam().p); }

std::string nom_position(const testing::TestParamInfo<cas_position>& i) { return i.param.nom; }

INSTANTIATE_TEST_SUITE_P(Rapport, Position,
                         testing::Values(cas_position{"texte_vide", "", 0, {1, 1}},
                                         cas_position{"premier_octet", "abc", 0, {1, 1}},
                                         cas_position{"dans_la_ligne", "abc", 2, {1, 3}},
                                         cas_position{"apres_le_dernier", "abc", 3, {1, 4}},
                                         cas_position{"la_fin_de_ligne", "ab\ncd", 2, {1, 3}},
                                         cas_position{"debut_de_ligne", "ab\ncd", 3, {2, 1}},
                                         cas_position{"apres_la_derniere_fin", "ab\n", 3, {2, 1}},
                                         cas_position{"lignes_vides", "\n\n\nx", 3, {4, 1}},
                                         cas_position{"loin", "a\nbb\nccc\ndddd", 11, {4, 3}}),
                         nom_position);

struct cas_texte {
  const char* nom;
  // A pointer to the function under test, so that one table serves visible, lignes_saisies and
  // commande_printf, which share this signature.
  std::string (*montrer)(std::string_view);
  std::string entree;
  std::string attendu;
};

void PrintTo(const cas_texte& c, std::ostream* os) { *os << c.nom; }

class Textes : public testing::TestWithParam<cas_texte> {};

TEST_P(Textes, CommeLeVoitLeProfesseur) { EXPECT_EQ(GetParam().montrer(GetParam().entree), GetParam().attendu); }

std::string nom_texte(const testing::TestParamInfo<cas_texte>& i) { return i.param.nom; }

// A backslash is doubled, so a real one cannot be mistaken for an escape. For printf the text is a
// format inside single quotes: % is doubled, a quote becomes '\'' (close, escaped quote, reopen),
// and a leading dash needs -- or it would be read as an option. Other bytes use octal there, 0xE0
// being \340, since POSIX printf defines octal escapes and not hexadecimal ones. The case with a
// zero byte gives its length, 4, because a plain literal would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Rapport, Textes,
    testing::Values(
        cas_texte{"visible_tel_quel", visible, "[ 1 2 ] : vrai", "[ 1 2 ] : vrai"},
        cas_texte{"visible_echappe", visible, "a\\b\n\r\t", "a\\\\b\\n\\r\\t"},
        cas_texte{"visible_hors_ascii", visible, std::string("\xE0\x01\x7F\0", 4), "\\xE0\\x01\\x7F\\x00"},
        cas_texte{"saisie_vide", lignes_saisies, "", "       (entree vide)\n"},
        cas_texte{"saisie_simple", lignes_saisies, "i\nk\n", "     1 | i\n     2 | k\n"},
        cas_texte{"saisie_sans_fin", lignes_saisies, "i\nk", "     1 | i\n     2 | k   (sans fin de ligne)\n"},
        cas_texte{"saisie_ligne_vide", lignes_saisies, "a\n\nb\n", "     1 | a\n     2 | (ligne vide)\n     3 | b\n"},
        cas_texte{"saisie_crlf", lignes_saisies, "k\r\nq\r\n", "     1 | k\\r\n     2 | q\\r\n"},
        cas_texte{"printf_simple", commande_printf, "i\nk", "printf 'i\\nk'"},
        cas_texte{"printf_vide", commande_printf, "", "printf ''"},
        cas_texte{"printf_quote_pourcent", commande_printf, "l'a 50%\\", "printf 'l'\\''a 50%%\\\\'"},
        cas_texte{"printf_octal", commande_printf, "\xE0\t\r", "printf '\\340\\t\\r'"},
        cas_texte{"printf_tiret", commande_printf, "-\n", "printf -- '-\\n'"}),
    nom_texte);

// Words that need no quoting stay bare. An empty word must become '', or the shell would drop it
// and the program would get one argument fewer.
TEST(Rapport, PourLeShell) {
  EXPECT_EQ(pour_le_shell({"./tp", "-x=1"}), "./tp -x=1");
  EXPECT_EQ(pour_le_shell({"./mon tp", "it's", ""}), "'./mon tp' 'it'\\''s' ''");
}

// The decimal mark is a comma and trailing zeros go: 500 ms is 0,5 and not 0,500, while 1 ms keeps
// its leading zeros, 0,001.
TEST(Rapport, EnSecondes) {
  EXPECT_EQ(en_secondes(2000ms), "2 s");
  EXPECT_EQ(en_secondes(500ms), "0,5 s");
  EXPECT_EQ(en_secondes(1250ms), "1,25 s");
  EXPECT_EQ(en_secondes(1ms), "0,001 s");
}

// Three levels of detail: a name with an explanation, a name alone, and the bare number when no
// name is given.
TEST(Rapport, NomDuSignal) {
  EXPECT_EQ(nom_du_signal(SIGSEGV), std::to_string(SIGSEGV) + " (SIGSEGV, acces a une adresse interdite)");
  EXPECT_EQ(nom_du_signal(SIGKILL), std::to_string(SIGKILL) + " (SIGKILL)");
  EXPECT_EQ(nom_du_signal(64), "64");
}

// The margin of a line, and a caret under the column'th character after it.
std::string caret(std::size_t colonne) { return std::string(9 + colonne - 1, ' ') + "^\n"; }

struct cas_autour {
  const char* nom;
  std::string attendu;
  std::string obtenu;
  std::size_t octet;
  std::string texte;
};

void PrintTo(const cas_autour& c, std::ostream* os) { *os << c.nom; }

class Autour : public testing::TestWithParam<cas_autour> {};

TEST_P(Autour, LesDeuxLignesSousLesMemes) {
  EXPECT_EQ(autour(GetParam().attendu, GetParam().obtenu, GetParam().octet), GetParam().texte);
}

std::string nom_autour(const testing::TestParamInfo<cas_autour>& i) { return i.param.nom; }

// These two differ only at byte 200, with enough on both sides for the excerpt to be cut at both
// ends.
const std::string longue_a = std::string(200, 'a') + "X" + std::string(200, 'b');
const std::string longue_b = std::string(200, 'a') + "Y" + std::string(200, 'b');

// In the first case four lines of 3 bytes come before, so the 5 of 50 is at 12 + 14 = 26, shown as
// byte 27, column 15; l1 is left out because only three lines of context are kept. Where the
// reference stops after "Choix :", the end mark follows a space, so its caret is at 9, while the
// program's \n is at 8. In the long line, 50 bytes are kept before the difference and the three
// dots shift it to column 3 + 50 + 1 = 54.
INSTANTIATE_TEST_SUITE_P(
    Rapport, Autour,
    testing::Values(
        cas_autour{"trois_lignes_avant", "l1\nl2\nl3\nl4\nCardinalite : 50\nfin",
                   "l1\nl2\nl3\nl4\nCardinalite : 49\nfin", 26,
                   "Les sorties different a l'octet 27 (ligne 5, colonne 15), apres ces lignes, les memes des deux "
                   "cotes :\n"
                   "     2 | l2\n     3 | l3\n     4 | l4\n"
                   "La reference ecrit :\n     5 | Cardinalite : 50\\n\n" +
                       caret(15) + "Le programme ecrit :\n     5 | Cardinalite : 49\\n\n" + caret(15)},
        cas_autour{"au_premier_octet", "abc", "xbc", 0,
                   "Les sorties different a l'octet 1 (ligne 1, colonne 1) :\n"
                   "La reference ecrit :\n     1 | abc (fin de la sortie)\n" +
                       caret(1) + "Le programme ecrit :\n     1 | xbc (fin de la sortie)\n" + caret(1)},
        cas_autour{"le_programme_s_arrete_en_debut_de_ligne", "ab\ncd", "ab\n", 3,
                   "Les sorties different a l'octet 4 (ligne 2, colonne 1), apres ces lignes, les memes des deux "
                   "cotes :\n     1 | ab\n"
                   "La reference ecrit :\n     2 | cd (fin de la sortie)\n" +
                       caret(1) + "Le programme ecrit :\n     2 | (fin de la sortie)\n" + caret(1)},
        cas_autour{"la_reference_s_arrete_en_fin_de_ligne", "Choix :", "Choix :\n", 7,
                   "Les sorties different a l'octet 8 (ligne 1, colonne 8) :\n"
                   "La reference ecrit :\n     1 | Choix : (fin de la sortie)\n" +
                       caret(9) + "Le programme ecrit :\n     1 | Choix :\\n\n" + caret(8)},
        cas_autour{"octet_latin", "a \xE0 l", "a a l", 2,
                   "Les sorties different a l'octet 3 (ligne 1, colonne 3) :\n"
                   "La reference ecrit :\n     1 | a \\xE0 l (fin de la sortie)\n" +
                       caret(3) + "Le programme ecrit :\n     1 | a a l (fin de la sortie)\n" + caret(3)},
        cas_autour{"ligne_longue", longue_a, longue_b, 200,
                   "Les sorties different a l'octet 201 (ligne 1, colonne 201) :\n"
                   "La reference ecrit :\n     1 | ..." +
                       std::string(50, 'a') + "X" + std::string(59, 'b') + "...\n" + caret(54) +
                       "Le programme ecrit :\n     1 | ..." + std::string(50, 'a') + "Y" + std::string(59, 'b') +
                       "...\n" + caret(54)}),
    nom_autour);

// The difference is computed and not written by hand, so the reports below rest on what comparer
// really returns for these two runs.
essai essai_de(std::string entree, issue attendu, issue obtenu) {
  essai e;
  e.entree = std::move(entree);
  e.attendu = std::move(attendu);
  e.obtenu = std::move(obtenu);
  // Must follow the moves and read the fields: the parameters have been moved from and their
  // contents can no longer be relied on.
  e.e = comparer(e.attendu, e.obtenu);
  e.sortie_max = sortie_max_pour(e.attendu.sortie.size());
  return e;
}

// Gives every report the same session, trial count, delay and file name, which the expected texts
// repeat; a test that needs other values changes the result afterwards.
constat constat_de(essai e) {
  return {.commande = {"./tp"},
          .session = 3,
          .essais = 12,
          .achevee = true,
          .delai = 2000ms,
          .minimum = "m.txt",
          .e = std::move(e)};
}

// With equal outputs there is no excerpt to show, so the report closes on their common size. The
// empty input checks the zero counts and a replay command that still works, printf ''.
TEST(Rapport, StatutSeul) {
  const constat c = constat_de(
      essai_de("", {.sortie = "S", .f = fin::statut, .code = 0}, {.sortie = "S", .f = fin::statut, .code = 3}));
  EXPECT_EQ(rapport(c),
            "Difference a la session 3 : le programme finit avec le statut 3, la reference avec le statut 0.\n\n"
            "Entree la plus courte trouvee, en 12 essais : 0 ligne, 0 octet\n"
            "       (entree vide)\n"
            "Pour la rejouer : printf '' | ./tp\n"
            "Elle est dans m.txt : ./tp < m.txt\n\n"
            "Les sorties sont les memes (1 octet).\n");
}

TEST(Rapport, SortieEtStatut) {
  constat c = constat_de(
      essai_de("k", {.sortie = "ab\n", .f = fin::statut, .code = 0}, {.sortie = "ax\n", .f = fin::statut, .code = 1}));
  // Without a file for the shortest input, the line that says where it is must disappear.
  c.minimum.reset();
  // An unfinished search adds the note about the permitted number of trials, right after the count
  // of 12.
  c.achevee = false;
  // Both differences are told, the output first and the status as a second sentence. The input "k"
  // has no newline and still counts as one line; the outputs part at byte 1, shown as 2.
  EXPECT_EQ(rapport(c),
            "Difference a la session 3 : le programme ecrit autre chose que la reference.\n"
            "Il finit aussi avec le statut 1, la reference avec le statut 0.\n\n"
            "Entree la plus courte trouvee, en 12 essais (le nombre d'essais permis est atteint) : 1 ligne, 1 octet\n"
            "     1 | k   (sans fin de ligne)\n"
            "Pour la rejouer : printf 'k' | ./tp\n\n"
            "Les sorties different a l'octet 2 (ligne 1, colonne 2) :\n"
            "La reference ecrit :\n     1 | ab\\n\n" +
                caret(2) + "Le programme ecrit :\n     1 | ax\\n\n" + caret(2));
}

struct cas_sorte {
  const char* nom;
  issue obtenu;
  // Holds its final newline, because the test cuts the report just after the first one.
  const char* premiere_ligne;
};

void PrintTo(const cas_sorte& c, std::ostream* os) { *os << c.nom; }

class Sortes : public testing::TestWithParam<cas_sorte> {};

TEST_P(Sortes, EnTeteDuRapport) {
  const constat c = constat_de(essai_de("k\n", {.sortie = "ab\n", .f = fin::statut, .code = 0}, GetParam().obtenu));
  const std::string r = rapport(c);
  // A report without a newline would make find return npos, and npos + 1 wraps to 0: the cut is
  // then empty and the comparison fails as it should.
  EXPECT_EQ(r.substr(0, r.find('\n') + 1), GetParam().premiere_ligne);
  // In these three endings the program is stopped or killed, so text still in its buffers is lost
  // and the reader is warned that the output may be incomplete. The two whole reports above, where
  // the program exits by itself, do not have this sentence.
  EXPECT_NE(r.find("\nCe qu'il n'avait pas encore vide de ses tampons est perdu.\n"), std::string::npos);
}

std::string nom_sorte(const testing::TestParamInfo<cas_sorte>& i) { return i.param.nom; }

// The ending decides the sentence, not the recorded output: in the signal case the output equals
// the reference's, and in trop_long the 8 recorded bytes are far below the limit of 1048582 that
// the sentence names. The 2 s come from the 2000 ms set in constat_de.
INSTANTIATE_TEST_SUITE_P(
    Rapport, Sortes,
    testing::Values(
        cas_sorte{"delai",
                  {.sortie = "a", .f = fin::delai, .code = 0},
                  "Difference a la session 3 : le programme ne finit pas en 2 s ; il est arrete.\n"},
        cas_sorte{"signal",
                  {.sortie = "ab\n", .f = fin::signal, .code = SIGSEGV},
                  "Difference a la session 3 : le programme est tue par le signal 11 (SIGSEGV, acces a une adresse "
                  "interdite).\n"},
        cas_sorte{"trop_long",
                  {.sortie = "ab\nab\nab", .f = fin::trop_long, .code = 0},
                  "Difference a la session 3 : le programme ecrit plus de 1048582 octets sans finir, quand la "
                  "reference en ecrit 3 ; il est arrete.\n"}),
    nom_sorte);

// The arguments 1, 1000, 2000 ms and 8 appear in this order as the seed, the sessions, the delay
// of each and the number run at once.
TEST(Rapport, EnTeteEtAccord) {
  EXPECT_EQ(en_tete(1, 1000, {"./tp"}, 2000ms, 8),
            "Graine 1 : 1000 sessions de ./tp, 2 s au plus chacune, 8 a la fois.\n");
  EXPECT_EQ(accord(1000), "Aucune difference en 1000 sessions.\n");
}

}  // namespace
