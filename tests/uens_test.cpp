// End-to-end tests: the built program on given input bytes, its standard
// output compared byte for byte.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "processus.h"

namespace {

using namespace std::chrono_literals;

// The menu screen around a current set written as "[ ... ]".
std::string ecran(const std::string& ensemble) {
  // The text stops right after "Choix :" with no newline, because typed input is not echoed on the
  // program's standard output: whatever a command prints comes next. Expected outputs are
  // therefore plain concatenations, as in vide + insertion + ecran("[ 5 ]").
  return "\n\n TESTS DES ENSEMBLES\nEnsemble courant :\n" + ensemble +
         "\n"
         "\na. Lecture d'un ensemble au clavier"
         "\nb. Insertion d'un entier"
         "\nc. Suppression d'un entier"
         "\nd. Appartenance d'un entier"
         "\ne. Union avec un autre ensemble"
         "\nf. Intersection avec un autre ensemble"
         "\ng. Difference avec un autre ensemble"
         "\nh. Ensemble vide"
         "\ni. Ensemble de reference"
         "\nj. Complementaire de l'ensemble courant"
         "\nk. Informations sur l'ensemble courant"
         "\nl. Inclusion d'un autre ensemble"
         "\nm. Egalite avec un autre ensemble"
         "\nq. Quitter"
         "\n\nChoix :";
}

// These strings are built at start-up in the order in which they stand, so a constant made from
// others, such as s123 from lecture, has to stay below them.
const std::string vide = ecran("[ ]");
const std::string lecture = "\nEntrez les entiers de l'ensemble (-1 pour arreter): ";
const std::string insertion = "\nEntier a inserer : ";
const std::string suppression = "\nEntier a supprimer : ";
const std::string test = "\nEntier a tester : ";
const std::string a_tester = "\nEnsemble a tester : ";

// The byte \xE0 is a Latin-1 "a" with a grave accent, one byte and not UTF-8. A hexadecimal escape
// takes as many hexadecimal digits as follow it, so the space after it also ends the escape. The
// number n is the value after reduction to sixteen bits: typing -1 is answered with "65535".
std::string appartient(const std::string& n, bool v) {
  return "\nL'entier " + n + " appartient \xE0 l'ensemble : " + (v ? "vrai" : "faux") + "\n";
}

// The cardinal is passed as text and counts duplicates: "[ 1 1 ]" goes with "2".
std::string infos(bool est_vide, const std::string& cardinal) {
  return std::string("\nInformations sur l'ensemble courant :\nEnsemble vide : ") + (est_vide ? "vrai" : "faux") +
         "\nCardinalite : " + cardinal + "\n";
}

// The prompt and the heading of the result share a line, since the typed set does not appear
// between them. The argument is the second set as the program kept it, not as it was typed: for
// "60 1 1 -1" it is "[ 1 ]".
std::string union_avec(const std::string& autre) {
  return "\nSecond ensemble pour l'union : Union de l'ensemble courant avec :\n" + autre + "\n";
}
std::string intersection_avec(const std::string& autre) {
  return "\nSecond ensemble pour l'intersection : Intersection de l'ensemble courant avec :\n" + autre + "\n";
}
std::string difference_avec(const std::string& autre) {
  return "\nEnsemble a soustraire : Difference de l'ensemble courant avec :\n" + autre + "\n";
}
// Unlike appartient and infos, this answer and that of egal end without a newline; the line break
// seen after them is the first one of the next screen.
std::string inclus(bool v) {
  return a_tester + "L'ensemble saisi est inclus dans l'ensemble courant : " + (v ? "vrai" : "faux");
}
std::string egal(bool v) {
  return a_tester + "L'ensemble saisi est egale a l'ensemble courant : " + (v ? "vrai" : "faux");
}

// "de de+1 ... a " (or falling when a < de)
std::string nombres(int de, int a) {
  std::string t;
  // The loop has no condition of its own: the test after the append ends it, so both bounds are
  // written and de == a gives one number. The direction comes from comparing de with a: nombres(4,
  // 50) rises and nombres(50, 4) falls. Each number brings its trailing space.
  for (int v = de;; v += de <= a ? 1 : -1) {
    t += std::to_string(v) + " ";
    if (v == a) break;
  }
  return t;
}

// The space before the closing bracket is the one nombres leaves after its last number, so
// suite(1, 3) is "[ 1 2 3 ]".
std::string suite(int de, int a) { return "[ " + nombres(de, a) + "]"; }

const std::string ref = ecran(suite(1, 50));
const std::string s123 = lecture + ecran("[ 1 2 3 ]");
const std::string s12345 = lecture + ecran("[ 1 2 3 4 5 ]");

// One run of the program. The name becomes part of the test's name, so it must be unique within
// its suite instance and hold letters, digits and underscores alone.
struct session {
  const char* nom;
  std::string entree;
  std::string attendu;  // the whole standard output
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages, instead of a dump of the object's bytes.
void PrintTo(const session& s, std::ostream* os) { *os << s.nom; }

class Uens : public testing::TestWithParam<session> {};

// The whole input is handed over at once, and the outputs are compared after terminer has given
// the exit status. Standard error must be empty too, so a diagnostic on an otherwise right run
// fails the test.
TEST_P(Uens, SortieOctetPourOctet) {
  const session& s = GetParam();
  processus p(UENS);
  p.ecrire(s.entree);
  EXPECT_EQ(p.terminer(10s), 0);
  EXPECT_EQ(p.sortie(), s.attendu);
  EXPECT_EQ(p.erreurs(), "");
}

std::string nom(const testing::TestParamInfo<session>& i) { return i.param.nom; }

// A choice is one character, and the character after it is dropped whatever it is. In "\nxq\n" the
// newline is an unknown choice, x is dropped and q quits, which gives two screens. In
// "i\nhh\nxq\n" the second h is dropped, so the newline becomes a choice, drops x and shows one
// more empty screen before q. An unknown choice, upper-case letters included, just shows the
// screen again.
INSTANTIATE_TEST_SUITE_P(Menu, Uens,
                         testing::Values(session{"q_d_abord", "q\n", vide}, session{"q_seul", "q", vide},
                                         session{"entree_vide", "", vide},
                                         session{"choix_inconnus", "x\nA\nn\no\np\n7\nQ\nq\n",
                                                 vide + vide + vide + vide + vide + vide + vide + vide},
                                         session{"ligne_vide_prend_le_premier_de_la_suivante", "\nxq\n", vide + vide},
                                         session{"hh", "i\nhh\nxq\n", vide + ref + vide + vide},
                                         session{"q_apres_un_blanc_est_un_choix", "x q\nb\n", vide + vide},
                                         session{"reste_apres_q_ignore", "qb\n5\n", vide}),
                         nom);

// Inserted and tested values keep their low sixteen bits: -1 becomes 65535, 65536 becomes 0 and
// 65541 becomes 5. Insertion keeps duplicates, while reading a set drops the second 1 and the 60,
// and stops at 0 as well as at -1. Removing 3 from 1 to 50 makes the display start at the next
// value, 4, and go round to 2. In "4 -1 hh" the blank after -1 goes with the set, so the first h
// is the next choice.
INSTANTIATE_TEST_SUITE_P(
    UnEnsemble, Uens,
    testing::Values(
        session{"b_insere_les_seize_bits_de_poids_faible", "b\n70\nb\n-1\nb\n70\nb\n65536\nq\n",
                vide + insertion + ecran("[ 70 ]") + insertion + ecran("[ 70 65535 ]") + insertion +
                    ecran("[ 70 65535 70 ]") + insertion + ecran("[ 70 65535 70 0 ]")},
        session{"c_sur_le_vide", "c\n5\nq\n", vide + suppression + vide},
        session{"c_apres_i", "i\nc\n3\nq\n", vide + ref + suppression + ecran("[ " + nombres(4, 50) + "1 2 ]")},
        session{"c_absent", "a\n1 2 -1\nc\n9\nq\n", vide + lecture + ecran("[ 1 2 ]") + suppression + ecran("[ 1 2 ]")},
        session{"d_moins_un_sur_le_vide", "d\n-1\nq\n", vide + test + appartient("65535", false) + vide},
        session{"d_present", "i\nd\n50\nd\n51\nq\n",
                vide + ref + test + appartient("50", true) + ref + test + appartient("51", false) + ref},
        session{"d_ecrit_la_valeur_reduite", "b\n65541\nd\n5\nq\n",
                vide + insertion + ecran("[ 5 ]") + test + appartient("5", true) + ecran("[ 5 ]")},
        session{"k_vide_puis_reference", "k\ni\nk\nq\n",
                vide + infos(true, "0") + vide + ref + infos(false, "50") + ref},
        session{
            "k_compte_les_doublons", "b\n1\nb\n1\nk\nq\n",
            vide + insertion + ecran("[ 1 ]") + insertion + ecran("[ 1 1 ]") + infos(false, "2") + ecran("[ 1 1 ]")},
        session{"a_remplace", "i\na\n3 1 2 -1\nq\n", vide + ref + lecture + ecran("[ 3 1 2 ]")},
        session{"a_sur_plusieurs_lignes", "a\n3\n1\n\n2\n0\nq\n", vide + lecture + ecran("[ 3 1 2 ]")},
        session{"a_filtre", "a\n3 1 2 1 60 0\nq\n", vide + lecture + ecran("[ 3 1 2 ]")},
        session{"a_virgules", "a\n5,6,7,-1\nq\n", vide + lecture + ecran("[ 5 6 7 ]")},
        session{"a_blanc_apres_la_fin", "a\n4 -1 hh\nq\n", vide + lecture + ecran("[ 4 ]") + vide + vide + vide},
        session{"h_vide", "i\nh\nq\n", vide + ref + vide}),
    nom);

// When no integer can be read, the offending character stays and is then the one dropped after the
// number: in "b\nxq\n" x is dropped and q quits. The command works with the last integer that b, c
// or d read, and does nothing if there was none; numbers read into a set do not count. A lone "-"
// is consumed, so the newline after it is what gets dropped. The byte \xFF must stay an unknown
// choice, although as a signed char it equals the usual EOF value, -1.
INSTANTIATE_TEST_SUITE_P(
    NonEntiers, Uens,
    testing::Values(session{"b_avant_tout_entier_ne_fait_rien", "b\nxq\n", vide + insertion + vide},
                    session{"d_avant_tout_entier_n_ecrit_rien", "d\nxq\n", vide + test + vide},
                    session{"c_avant_tout_entier_ne_fait_rien", "i\nc\n?q", vide + ref + suppression + ref},
                    session{"b_reprend_le_dernier_entier", "b\n5\nb\nzq\n",
                            vide + insertion + ecran("[ 5 ]") + insertion + ecran("[ 5 5 ]")},
                    session{"d_reprend_l_entier_de_c", "b\n7\nc\n8\nd\n.q",
                            vide + insertion + ecran("[ 7 ]") + suppression + ecran("[ 7 ]") + test +
                                appartient("8", false) + ecran("[ 7 ]")},
                    session{"une_lecture_d_ensemble_ne_change_pas_l_entier", "a\n9 -1\nb\nxq",
                            vide + lecture + ecran("[ 9 ]") + insertion + ecran("[ 9 ]")},
                    session{"reste_du_texte_lu_comme_choix", "b\n12abq",
                            vide + insertion + ecran("[ 12 ]") + insertion + ecran("[ 12 ]")},
                    session{"signe_seul", "b\n-\nq", vide + insertion + vide},
                    session{"a_mots_et_nombres", "a\nun 2 trois 4 -1\nq\n", vide + lecture + ecran("[ 2 4 ]")},
                    session{"a_premier_non_entier", "a\nx1 -1\nq\n", vide + lecture + ecran("[ 1 ]")},
                    session{"octets_hauts", "\xE0\n\xFF\nq\n", vide + vide + vide}),
    nom);

// An oversized number is clamped before it is cut to sixteen bits. The 32-bit limits 2147483647
// and -2147483648 have low bits 65535 and 0, as expected here, whereas cutting 99999999999
// directly would give 59391. While a set is read, a huge negative number ends it like -1 and a
// huge positive one is skipped.
INSTANTIATE_TEST_SUITE_P(
    Debordement, Uens,
    testing::Values(session{"b_sature_a_65535", "b\n99999999999\nq\n", vide + insertion + ecran("[ 65535 ]")},
                    session{"b_sature_en_negatif", "b\n-99999999999\nq\n", vide + insertion + ecran("[ 0 ]")},
                    session{"a_se_termine_sur_un_grand_negatif", "a\n4 -99999999999\nq\n",
                            vide + lecture + ecran("[ 4 ]")},
                    session{"a_grand_positif_ignore", "a\n99999999999 3 -1\nq\n", vide + lecture + ecran("[ 3 ]")}),
    nom);

// The input stops at a different point in each case and none holds a q: the run must still finish
// the command under way, show the screen again and end with status 0. A number ended by the end of
// input counts, so "b\n5" inserts 5, but with no digits to read nothing is inserted.
INSTANTIATE_TEST_SUITE_P(FinDEntree, Uens,
                         testing::Values(session{"au_choix", "b\n5\n", vide + insertion + ecran("[ 5 ]")},
                                         session{"au_caractere_apres_le_choix", "i", vide + ref},
                                         session{"a_l_entier", "b\n", vide + insertion + vide},
                                         session{"a_l_entier_apres_des_blancs", "d\n  \n ", vide + test + vide},
                                         session{"apres_l_entier", "b\n5", vide + insertion + ecran("[ 5 ]")},
                                         session{"dans_un_ensemble", "a\n1 2", vide + lecture + ecran("[ 1 2 ]")},
                                         session{"dans_un_ensemble_apres_un_blanc", "a\n1 2 ",
                                                 vide + lecture + ecran("[ 1 2 ]")},
                                         session{"dans_l_ensemble_de_l_union", "a\n1 2 3 -1\ne\n4 5",
                                                 vide + s123 + union_avec("[ 4 5 ]") + ecran("[ 3 2 1 5 4 ]")},
                                         session{"dans_l_ensemble_de_l_inclusion", "a\n1 2 -1\nl\n1 3",
                                                 vide + lecture + ecran("[ 1 2 ]") + inclus(false) + ecran("[ 1 2 ]")}),
                         nom);

// The order of the values is part of the check. Union shows each operand backwards, so 1 2 3 with
// 4 5 gives 3 2 1 5 4. The difference fits a reversed copy that loses the second set's values from
// last to first: 5 4 3 2 1 without 4 shows 3 2 1 5, then without 2 shows 1 5 3. It removes one
// copy of a duplicate, so 1 2 1 less 1 leaves 1 2. In the last case, dropping one more character
// after the set would swallow q and add a screen.
INSTANTIATE_TEST_SUITE_P(
    DeuxEnsembles, Uens,
    testing::Values(
        session{"e_union", "a\n1 2 3 -1\ne\n4 5 -1\nq\n", vide + s123 + union_avec("[ 4 5 ]") + ecran("[ 3 2 1 5 4 ]")},
        session{"e_echo_de_l_ensemble_accepte", "e\n60 1 1 -1\nq\n", vide + union_avec("[ 1 ]") + ecran("[ 1 ]")},
        session{"e_vide", "a\n1 2 3 -1\ne\n-1\nq\n", vide + s123 + union_avec("[ ]") + ecran("[ 3 2 1 ]")},
        session{"f_intersection", "a\n1 2 3 4 5 -1\nf\n2 4 6 -1\nq\n",
                vide + s12345 + intersection_avec("[ 2 4 6 ]") + ecran("[ 4 2 ]")},
        session{"g_difference", "a\n1 2 3 4 5 -1\ng\n2 4 6 -1\nq\n",
                vide + s12345 + difference_avec("[ 2 4 6 ]") + ecran("[ 1 5 3 ]")},
        session{"g_difference_autre_ordre", "a\n1 2 3 4 5 -1\ng\n6 4 2 -1\nq\n",
                vide + s12345 + difference_avec("[ 6 4 2 ]") + ecran("[ 3 1 5 ]")},
        session{"g_doublon", "a\n1 2 -1\nb\n1\ng\n1 -1\nq\n",
                vide + lecture + ecran("[ 1 2 ]") + insertion + ecran("[ 1 2 1 ]") + difference_avec("[ 1 ]") +
                    ecran("[ 1 2 ]")},
        session{"e_doublon", "a\n1 2 -1\nb\n1\ne\n3 -1\nq\n",
                vide + lecture + ecran("[ 1 2 ]") + insertion + ecran("[ 1 2 1 ]") + union_avec("[ 3 ]") +
                    ecran("[ 1 2 1 3 ]")},
        session{"j_deux_fois", "a\n1 2 3 -1\nj\nj\nq\n", vide + s123 + ecran(suite(50, 4)) + ecran("[ 3 2 1 ]")},
        session{"j_sur_le_vide", "j\nq\n", vide + ecran(suite(50, 1))},
        session{"j_ignore_les_valeurs_hors_reference", "b\n70\nj\nq\n",
                vide + insertion + ecran("[ 70 ]") + ecran(suite(50, 1))},
        session{"l_vide_toujours_vrai", "i\nl\n-1\nq\n", vide + ref + inclus(true) + ref},
        session{"l_sur_le_vide", "l\n1 -1\nq\n", vide + inclus(false) + vide},
        session{"l_partie", "a\n1 2 3 -1\nl\n3 1 -1\nq\n", vide + s123 + inclus(true) + ecran("[ 1 2 3 ]")},
        session{"m_ordre_indifferent", "a\n1 2 -1\nm\n2 1 -1\nm\n1 -1\nq\n",
                vide + lecture + ecran("[ 1 2 ]") + egal(true) + ecran("[ 1 2 ]") + egal(false) + ecran("[ 1 2 ]")},
        session{"m_deux_vides", "m\n-1\nq\n", vide + egal(true) + vide},
        session{"pas_de_caractere_saute_apres_un_ensemble", "e\n1 -1\nq\n",
                vide + union_avec("[ 1 ]") + ecran("[ 1 ]")}),
    nom);

// The current set's text is kept from screen to screen: b adds to it, the
// commands that leave the set as it was show it again, the others write it
// anew; every screen must still show the set as it is.
INSTANTIATE_TEST_SUITE_P(
    EcranSuivant, Uens,
    testing::Values(session{"b_apres_c_qui_retire", "a\n1 2 3 -1\nc\n2\nb\n7\nq\n",
                            vide + s123 + suppression + ecran("[ 3 1 ]") + insertion + ecran("[ 3 1 7 ]")},
                    session{"b_valeurs_courtes_et_longues", "b\n999\nb\n1000\nb\n0\nb\n10\nq\n",
                            vide + insertion + ecran("[ 999 ]") + insertion + ecran("[ 999 1000 ]") + insertion +
                                ecran("[ 999 1000 0 ]") + insertion + ecran("[ 999 1000 0 10 ]")},
                    session{"b_apres_j", "a\n1 -1\nj\nb\n5\nq\n",
                            vide + lecture + ecran("[ 1 ]") + ecran(suite(50, 2)) + insertion +
                                ecran("[ " + nombres(50, 2) + "5 ]")},
                    session{"b_apres_d_k_l_m", "a\n1 2 -1\nd\n1\nk\nl\n1 -1\nm\n2 1 -1\nb\n3\nq\n",
                            vide + lecture + ecran("[ 1 2 ]") + test + appartient("1", true) + ecran("[ 1 2 ]") +
                                infos(false, "2") + ecran("[ 1 2 ]") + inclus(true) + ecran("[ 1 2 ]") + egal(true) +
                                ecran("[ 1 2 ]") + insertion + ecran("[ 1 2 3 ]")},
                    session{"b_apres_g_d_un_doublon", "b\n1\nb\n2\nb\n1\ng\n1 -1\nb\n4\nq\n",
                            vide + insertion + ecran("[ 1 ]") + insertion + ecran("[ 1 2 ]") + insertion +
                                ecran("[ 1 2 1 ]") + difference_avec("[ 1 ]") + ecran("[ 1 2 ]") + insertion +
                                ecran("[ 1 2 4 ]")},
                    session{"c_du_premier_montre_garde_la_tete", "a\n1 2 3 -1\nc\n1\nb\n4\nq\n",
                            vide + s123 + suppression + ecran("[ 2 3 ]") + insertion + ecran("[ 2 3 4 ]")},
                    session{"c_d_un_doublon_montre_d_abord", "b\n1\nb\n2\nb\n1\nc\n1\nq\n",
                            vide + insertion + ecran("[ 1 ]") + insertion + ecran("[ 1 2 ]") + insertion +
                                ecran("[ 1 2 1 ]") + suppression + ecran("[ 1 2 ]")},
                    session{"b_apres_h_et_c_du_dernier", "b\n8\nh\nb\n9\nc\n9\nb\n6\nq\n",
                            vide + insertion + ecran("[ 8 ]") + vide + insertion + ecran("[ 9 ]") + suppression + vide +
                                insertion + ecran("[ 6 ]")}),
    nom);

// The other sessions get their whole input at once and would pass even if prompts stayed in a
// buffer until the end. Here each line is sent once the prompt for it has been seen, so a prompt
// not flushed before a read makes attendre time out.
TEST(Invites, VisiblesAvantChaqueAttente) {
  processus p(UENS);
  ASSERT_TRUE(p.attendre("Choix :", 10s)) << p.sortie();
  p.ecrire("b\n");
  ASSERT_TRUE(p.attendre("Entier a inserer : ", 10s)) << p.sortie();
  p.ecrire("5\n");
  // The search starts past the first screen and the insertion prompt; from the beginning, the
  // "Choix :" already received would match at once and prove nothing.
  ASSERT_TRUE(p.attendre("Choix :", 10s, vide.size() + insertion.size())) << p.sortie();
  p.ecrire("e\n");
  ASSERT_TRUE(p.attendre("Second ensemble pour l'union : ", 10s)) << p.sortie();
  p.ecrire("6 -1\n");
  // The echo of the second set reads "[ 6 ]", so "[ 5 6 ]" can come from nothing but the screen
  // after the union.
  ASSERT_TRUE(p.attendre("[ 5 6 ]", 10s)) << p.sortie();
  p.ecrire("q\n");
  EXPECT_EQ(p.terminer(10s), 0);
}

// The reason's text is taken from strerror rather than written out, so the expected message
// follows the C library's wording for that error number.
std::string raison(int erreur) { return std::string(": ") + std::strerror(erreur) + "\n"; }

const std::string erreur_de_lecture = "uens: erreur de lecture sur l'entree standard";

// 2000 times i and k, and the whole output they give: 2.4 MB.
// Some ten blocks of the program's output buffer: its later blocks are
// written beside the dialogue. It ends with q, or at the end of its input.
struct longue_session {
  std::string entree;
  // The first screen comes before any command, hence the start from vide and not from an empty
  // string.
  std::string attendu = vide;
  explicit longue_session(bool par_q = true) {
    // One round gives the screen after i, then the information from k followed by the same screen
    // again.
    const std::string une_fois = ref + infos(false, "50") + ref;
    for (int i = 0; i < 2000; ++i) {
      entree += "i\nk\n";
      attendu += une_fois;
    }
    // The command q prints nothing, so attendu is the same whether or not it ends the input.
    if (par_q) entree += "q\n";
  }
};

// A write that fails ends the run with status 1 and says why, whether it
// is the first or comes after blocks written beside the dialogue.
struct cas_sortie_en_echec {
  const char* nom;
  std::string entree;
};

void PrintTo(const cas_sortie_en_echec& c, std::ostream* os) { *os << c.nom; }

class SortieEnEchec : public testing::TestWithParam<cas_sortie_en_echec> {};

// Writing to /dev/full fails with ENOSPC. The short session gives little output, so its failure
// can show as late as the final flush; the long one also meets it while blocks are being written.
// Both must give the same status and the same single message.
TEST_P(SortieEnEchec, TermineAvecLeStatutUn) {
  processus p(UENS, {.sortie_vers = "/dev/full"});
  p.ecrire(GetParam().entree);
  EXPECT_EQ(p.terminer(60s), 1);
  EXPECT_EQ(p.erreurs(), "uens: erreur d'ecriture sur la sortie standard" + raison(ENOSPC));
}

INSTANTIATE_TEST_SUITE_P(Sortie, SortieEnEchec,
                         testing::Values(cas_sortie_en_echec{"courte", "i\nk\nq\n"},
                                         cas_sortie_en_echec{"longue", longue_session().entree}),
                         [](const testing::TestParamInfo<cas_sortie_en_echec>& i) { return i.param.nom; });

// The output pipe closed by its reader part way: the program dies of
// SIGPIPE when it has the signal's default action, and otherwise ends with
// status 1 and says why; what the reader got is where the output began.
struct cas_tube_ferme {
  const char* nom;
  // A lower bound on what the test receives, checked below against the size of sortie.
  std::size_t lus;  // before the reader closes its end
  sigpipe sur_sigpipe;
};

void PrintTo(const cas_tube_ferme& c, std::ostream* os) { *os << c.nom; }

class TubeFerme : public testing::TestWithParam<cas_tube_ferme> {};

// What was received must be a true beginning of the full output, at least lus bytes long and
// shorter than the whole; a complete output would mean that the pipe was not cut in time.
TEST_P(TubeFerme, ArreteLeProgrammeCommeLeSignalLeVeut) {
  const cas_tube_ferme& c = GetParam();
  const longue_session l;
  processus p(UENS, {.sortie_fermee_apres = c.lus, .sur_sigpipe = c.sur_sigpipe});
  p.ecrire(l.entree);
  const int statut = p.terminer(60s);
  EXPECT_TRUE(l.attendu.starts_with(p.sortie()));
  EXPECT_GE(p.sortie().size(), c.lus);
  EXPECT_LT(p.sortie().size(), l.attendu.size());
  if (c.sur_sigpipe == sigpipe::par_defaut) {
    // A run ended by a signal has no exit status: terminer gives -1 and signal_recu tells which
    // signal it was. The program gets no chance to write a message, so standard error stays empty.
    EXPECT_EQ(statut, -1);
    EXPECT_EQ(p.signal_recu(), SIGPIPE);
    EXPECT_EQ(p.erreurs(), "");
  } else {
    // With SIGPIPE ignored the failing write returns EPIPE instead, and the program must report it
    // like any other write error.
    EXPECT_EQ(statut, 1);
    EXPECT_EQ(p.erreurs(), "uens: erreur d'ecriture sur la sortie standard" + raison(EPIPE));
  }
}

// With 1500000 bytes read, about 900000 remain to be written, well above the 262144 bytes that
// TubeDeSortie expects the pipe to hold. The remainder cannot fit in the pipe, so the program is
// bound to write after the reader has gone.
INSTANTIATE_TEST_SUITE_P(Sortie, TubeFerme,
                         testing::Values(cas_tube_ferme{"des_le_premier_ecran", 1, sigpipe::par_defaut},
                                         cas_tube_ferme{"des_le_premier_ecran_signal_ignore", 1, sigpipe::ignore},
                                         cas_tube_ferme{"apres_des_blocs", 1500000, sigpipe::par_defaut},
                                         cas_tube_ferme{"apres_des_blocs_signal_ignore", 1500000, sigpipe::ignore}),
                         [](const testing::TestParamInfo<cas_tube_ferme>& i) { return i.param.nom; });

// The command line: --help and --version answer without reading anything
// and end; the first of them wins. Any other argument is ignored.
struct reponse {
  const char* nom;
  std::vector<std::string> arguments;
  bool aide;  // the answer is the usage, else the version
};

void PrintTo(const reponse& r, std::ostream* os) { *os << r.nom; }

// The standard input is closed on purpose: a read from it would fail with EBADF, which
// EntreeIllisible shows to end in status 1 and a message. Status 0 with an empty standard error
// thus shows that nothing was read. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::string sortie_de(const std::vector<std::string>& arguments) {
  processus p(UENS, {.entree_fermee = true, .arguments = arguments});
  EXPECT_EQ(p.terminer(10s), 0);
  EXPECT_EQ(p.erreurs(), "");
  return p.sortie();
}

// ENS_DCH_VERSION must expand to a string literal, as it is joined to its neighbours at compile
// time.
const std::string version = "uens " ENS_DCH_VERSION "\n";

TEST(Aide, NommeChaqueCommandeEtLeManuelEnAscii) {
  const std::string aide = sortie_de({"--help"});
  EXPECT_TRUE(aide.starts_with("Usage : uens [--help | --version]\n")) << aide;
  EXPECT_TRUE(aide.ends_with("Manuel : man uens\n")) << aide;
  // A string_view leaves out the literal's terminating zero, which a loop over the array itself
  // would visit as a fifteenth letter. The letters are those of the menu: a to m, then q.
  for (const char lettre : std::string_view("abcdefghijklmq")) {
    // The newline and the spaces around the letter make it a line of its own in the list of
    // commands; a letter within a word does not match.
    EXPECT_NE(aide.find(std::string("\n  ") + lettre + "  "), std::string::npos) << lettre << "\n" << aide;
  }
  for (const char* option : {"\n  --help  ", "\n  --version  "}) EXPECT_NE(aide.find(option), std::string::npos);
  // Newline and the range from space to "~" are accepted, so tabs and accented letters fail
  // whether char is signed or not.
  EXPECT_TRUE(std::all_of(aide.begin(), aide.end(), [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); }));
}

class Reponse : public testing::TestWithParam<reponse> {};

// The usage text is compared with that of a separate run with --help alone, so its wording is
// checked in one place, the test Aide above.
TEST_P(Reponse, SurLaSortieStandardAvecLeStatutZero) {
  EXPECT_EQ(sortie_de(GetParam().arguments), GetParam().aide ? sortie_de({"--help"}) : version);
}

INSTANTIATE_TEST_SUITE_P(LigneDeCommande, Reponse,
                         testing::Values(reponse{"version", {"--version"}, false},
                                         reponse{"version_apres_un_autre", {"x", "--version"}, false},
                                         reponse{"version_avant_l_aide", {"--version", "--help"}, false},
                                         reponse{"aide_avant_la_version", {"--help", "--version"}, true},
                                         reponse{"aide_apres_d_autres", {"-h", "x", "--help"}, true}),
                         [](const testing::TestParamInfo<reponse>& i) { return i.param.nom; });

// The answers to --help and --version must have their write checked just like a session's output.
TEST(Aide, UneEcritureQuiEchoueTermineAvecLeStatutUn) {
  for (const char* option : {"--help", "--version"}) {
    processus p(UENS, {.sortie_vers = "/dev/full", .entree_fermee = true, .arguments = {option}});
    EXPECT_EQ(p.terminer(10s), 1) << option;
    EXPECT_EQ(p.erreurs(), "uens: erreur d'ecriture sur la sortie standard" + raison(ENOSPC)) << option;
  }
}

struct arguments_ignores {
  const char* nom;
  std::vector<std::string> arguments;
};

void PrintTo(const arguments_ignores& a, std::ostream* os) { *os << a.nom; }

class ArgumentsIgnores : public testing::TestWithParam<arguments_ignores> {};

TEST_P(ArgumentsIgnores, LaSessionEnregistreeDonneLesMemesOctets) {
  std::ifstream attendu_f(SESSIONS "/normale.out", std::ios::binary);
  const std::string attendu{std::istreambuf_iterator<char>(attendu_f), {}};
  // A file that could not be opened also reads as an empty string; stopping here tells that apart
  // from a wrong output.
  ASSERT_FALSE(attendu.empty());
  processus p(UENS, {.entree_de = SESSIONS "/normale.in", .arguments = GetParam().arguments});
  EXPECT_EQ(p.terminer(10s), 0);
  // The outputs are compared with == inside EXPECT_TRUE so that a mismatch prints the received
  // text once, without a line-by-line difference.
  EXPECT_TRUE(p.sortie() == attendu) << p.sortie();
  EXPECT_EQ(p.erreurs(), "");
}

// The near misses have one character too many, one too few or a single dash, so an option must
// match as a whole word. An empty argument and bare dashes have no effect either.
INSTANTIATE_TEST_SUITE_P(LigneDeCommande, ArgumentsIgnores,
                         testing::Values(arguments_ignores{"un_mot", {"x"}}, arguments_ignores{"plusieurs", {"a", "b"}},
                                         arguments_ignores{"options_courtes", {"-h", "-V"}},
                                         arguments_ignores{"presque_l_aide", {"--helpx", "--versio", "-help"}},
                                         arguments_ignores{"vide", {""}}, arguments_ignores{"tiret", {"-", "--"}}),
                         [](const testing::TestParamInfo<arguments_ignores>& i) { return i.param.nom; });

// Every byte reaches the pipe, whether the session ends by q or at the end
// of its input.
class LongueSession : public testing::TestWithParam<bool> {};

// The sizes are compared first because a mismatch there prints two short numbers, while the
// content check says no more than false instead of printing megabytes.
TEST_P(LongueSession, PasseParLeTube) {
  const longue_session l(GetParam());
  processus p(UENS);
  p.ecrire(l.entree);
  EXPECT_EQ(p.terminer(60s), 0);
  EXPECT_EQ(p.sortie().size(), l.attendu.size());
  EXPECT_TRUE(p.sortie() == l.attendu);
  EXPECT_EQ(p.erreurs(), "");
}

INSTANTIATE_TEST_SUITE_P(Sortie, LongueSession, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) {
                           return i.param ? "fin_par_q" : "fin_de_l_entree";
                         });

TEST(Sortie, UnTubeNonBloquantLuLentementRecoitChaqueOctet) {
  const longue_session l;
  // At 16384 bytes a read, 2.4 MB takes about 150 reads, and the pauses add up to some 0.3 s. The
  // program outruns the reader, so its writes meet a full pipe and, as the pipe is non-blocking,
  // are refused instead of waiting.
  processus p(UENS, {.sortie_non_bloquante = true, .lecture_max = 16384, .pause_lecture = 2ms});
  p.ecrire(l.entree);
  const auto debut = processus::horloge::now();
  EXPECT_EQ(p.terminer(60s), 0);
  // The duration serves as the yardstick for processor time: a program that retried refused writes
  // in a loop would be busy for nearly all of it.
  const auto duree = processus::horloge::now() - debut;
  EXPECT_EQ(p.sortie().size(), l.attendu.size());
  EXPECT_TRUE(p.sortie() == l.attendu);
  EXPECT_EQ(p.erreurs(), "");
  // Waiting for the reader is poll's, not the processor's.
  EXPECT_LT(p.temps_processeur(), duree / 2);
}

// Reading an empty non-blocking pipe fails with EAGAIN, which must be taken neither for the end of
// the input nor for an error.
TEST(Entree, UnTubeNonBloquantVideAttendLaSuite) {
  processus p(UENS, {.entree_non_bloquante = true});
  ASSERT_TRUE(p.attendre("Choix :", 10s)) << p.sortie();
  // The program is left for 300 ms with nothing to read. Polling in a tight loop would use about
  // that much processor time and break the 150 ms bound checked at the end.
  p.laisser(300ms);
  p.ecrire("a\n1 2 3 -1\ne\n4 5 -1\nq\n");
  EXPECT_EQ(p.terminer(10s), 0);
  EXPECT_EQ(p.sortie(), vide + s123 + union_avec("[ 4 5 ]") + ecran("[ 3 2 1 5 4 ]"));
  EXPECT_EQ(p.erreurs(), "");
  EXPECT_LT(p.temps_processeur(), 150ms);
}

struct cas_entree_illisible {
  const char* nom;
  options o;
  int erreur;
};

void PrintTo(const cas_entree_illisible& c, std::ostream* os) { *os << c.nom; }

class EntreeIllisible : public testing::TestWithParam<cas_entree_illisible> {};

// The first screen must come out even though the very first read fails, since the program writes
// its prompt before it reads.
TEST_P(EntreeIllisible, EstSignaleeAvecLeStatutUn) {
  processus p(UENS, GetParam().o);
  EXPECT_EQ(p.terminer(10s), 1);
  EXPECT_EQ(p.sortie(), vide);
  EXPECT_EQ(p.erreurs(), erreur_de_lecture + raison(GetParam().erreur));
}

// A closed descriptor makes read fail with EBADF. A directory can be opened for reading, but
// reading from it fails with EISDIR.
INSTANTIATE_TEST_SUITE_P(Cas, EntreeIllisible,
                         testing::Values(cas_entree_illisible{"fermee", {.entree_fermee = true}, EBADF},
                                         cas_entree_illisible{"repertoire", {.entree_de = "/"}, EISDIR}),
                         [](const testing::TestParamInfo<cas_entree_illisible>& i) { return i.param.nom; });

// A connected pair of loopback TCP sockets.
struct connexion {
  // The end that becomes the program's standard input; nous is the end the test writes to. The
  // value -1 stands for no descriptor, and the destructor skips it.
  int programme = -1;
  int nous = -1;
  connexion() {
    const int ecoute = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one; getsockname then
    // writes it back into adresse for connect to use.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    auto* a = reinterpret_cast<sockaddr*>(&adresse);
    // The calls run from left to right and stop at the first failure: the socket must be bound
    // before it listens, and its port is read last.
    if (ecoute < 0 || bind(ecoute, a, longueur) != 0 || listen(ecoute, 1) != 0 ||
        getsockname(ecoute, a, &longueur) != 0) {
      throw std::runtime_error("listen");
    }
    programme = socket(AF_INET, SOCK_STREAM, 0);
    // The connection is completed by the system and waits in the queue of the listening socket, so
    // one thread can connect first and accept afterwards without blocking itself.
    if (programme < 0 || connect(programme, a, longueur) != 0) throw std::runtime_error("connect");
    nous = accept(ecoute, nullptr, nullptr);
    close(ecoute);
    if (nous < 0) throw std::runtime_error("accept");
  }
  // A copy would hold the same descriptors and close them a second time.
  connexion(const connexion&) = delete;
  connexion& operator=(const connexion&) = delete;
  ~connexion() {
    for (const int fd : {programme, nous}) {
      if (fd >= 0) close(fd);
    }
  }
  // Effects: closes our side with a reset, so that the program's next read fails.
  void rompre() {
    // Lingering switched on with a delay of zero makes close send a reset instead of an orderly
    // end. An orderly end would look like the end of the input to the program, not like an error.
    const linger sans_attente{1, 0};
    setsockopt(nous, SOL_SOCKET, SO_LINGER, &sans_attente, sizeof sans_attente);
    close(nous);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another descriptor.
    nous = -1;
  }
};

TEST(Entree, UneErreurDeLectureEnCoursDeSessionFinitLaCommandePuisEstSignalee) {
  connexion c;
  processus p(UENS, {.entree_fd = c.programme});
  const std::string entree = "i\nk\na\n1 2 ";
  // The text ends within a set, with a blank after the 2, so both numbers are complete and the
  // program is waiting for more when the connection breaks.
  ASSERT_EQ(write(c.nous, entree.data(), entree.size()), static_cast<ssize_t>(entree.size()));
  ASSERT_TRUE(p.attendre(lecture, 10s)) << p.sortie();
  // The prompt shows that the command a has begun, not that 1 and 2 have been read; the pause
  // gives the program time to take them before the reset.
  p.laisser(50ms);
  c.rompre();
  EXPECT_EQ(p.terminer(10s), 1);
  // The set being typed ends with what was read, as at the end of input.
  EXPECT_EQ(p.sortie(), vide + ref + infos(false, "50") + ref + lecture + ecran("[ 1 2 ]"));
  EXPECT_EQ(p.erreurs(), erreur_de_lecture + raison(ECONNRESET));
}

struct cas_tube {
  const char* nom;
  // The capacity in bytes given to the output pipe before the run; apres is the one expected after
  // it.
  int avant;
  int apres;
};

void PrintTo(const cas_tube& c, std::ostream* os) { *os << c.nom; }

class TubeDeSortie : public testing::TestWithParam<cas_tube> {};

TEST_P(TubeDeSortie, EstAgranditJamaisReduit) {
  processus p(UENS, {.tube_sortie = GetParam().avant});
  p.ecrire("i\nq\n");
  EXPECT_EQ(p.terminer(10s), 0);
  EXPECT_EQ(p.sortie(), vide + ref);
  EXPECT_EQ(p.taille_tube_sortie(), GetParam().apres);
}

// A pipe of 4096 bytes must grow to 262144, and one that already holds 1048576 must keep its size.
// The larger figure is Linux's default ceiling for unprivileged processes.
INSTANTIATE_TEST_SUITE_P(Cas, TubeDeSortie,
                         testing::Values(cas_tube{"petit_agrandi", 4096, 1 << 18},
                                         cas_tube{"grand_garde", 1 << 20, 1 << 20}),
                         [](const testing::TestParamInfo<cas_tube>& i) { return i.param.nom; });

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a preprocessor without __has_feature could not parse its
// call, even behind && on the same line.
#define SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// A compiler that passes both checks defines the macro twice, which is allowed because the two
// definitions are identical.
#define SOUS_ASAN 1
#endif

// Under every address-space limit from the least that the program starts
// with up to where it runs to its end, it either completes or reports that
// memory ran out, having written a prefix of the full output; it never dies
// by a signal.
TEST(Memoire, AucuneLimiteDEspaceDAdressesNAvorte) {
#ifdef SOUS_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  // The commands are mixed so that memory can run out in different places: building sets,
  // combining them and printing them. The 400 insertions that follow, 100 to 499, make the set and
  // its screens grow step by step.
  std::string entree = "i\nj\nf\n1 2 3 -1\ne\n4 5 6 -1\nk\n";
  for (int v = 100; v < 500; ++v) entree += "b\n" + std::to_string(v) + "\n";
  entree += "a\n7 8 9 -1\ng\n8 -1\nq\n";
  auto lancer = [&entree](rlim_t limite) {
    processus p(UENS, {.espace_adresses = limite});
    p.ecrire(entree);
    // The status has to be taken first, as the outputs are complete once terminer has returned.
    const int statut = p.terminer(20s);
    return std::tuple{statut, p.sortie(), p.erreurs()};
  };
  // The run without a limit gives the reference output that the limited runs are measured against.
  const auto [statut_complet, complet, erreurs_complet] = lancer(RLIM_INFINITY);
  ASSERT_EQ(statut_complet, 0) << erreurs_complet;

  // Below some limit the program does not start: the loader, or the C
  // library's own start-up in a static program, fails before main and ends
  // it with status 127 or a signal. The least limit it starts under (ends
  // with status 0 or 1), by bisection; the scan begins a little below it.
  auto demarre = [&](rlim_t limite) {
    const int statut = std::get<0>(lancer(limite));
    return statut == 0 || statut == 1;
  };
  constexpr rlim_t page = 4096;
  rlim_t bas = 0;
  rlim_t haut = rlim_t{1} << 30;
  ASSERT_TRUE(demarre(haut));
  // The program starts under haut and is taken not to start under bas. Both stay multiples of the
  // page, so while they are more than one page apart milieu falls strictly between them and each
  // turn makes progress. From 0 and 1 GiB, 18 halvings bring them to 4096 bytes apart.
  while (haut - bas > page) {
    const rlim_t milieu = (bas + haut) / 2 / page * page;
    (demarre(milieu) ? haut : bas) = milieu;
  }
  bool demarre_vu = false;
  int completes = 0;
  int manques = 0;
  // Starts 64 pages, or 262144 bytes, below the limit found; the comparison avoids wrapping round,
  // since rlim_t is unsigned. The scan goes up one page at a time until 64 runs have completed.
  for (rlim_t limite = haut > 64 * page ? haut - 64 * page : 0; completes < 64; limite += page) {
    const auto [statut, sortie, erreurs] = lancer(limite);
    // A failed start is forgiven until the first run that ends with 0 or 1. From then on, the same
    // status or a signal reaches the assertion on status 1 and fails the test.
    if (!demarre_vu && statut != 0 && statut != 1) continue;
    demarre_vu = true;
    if (statut == 0) {
      // A run that ends with status 0 must have written the full text; output cut short with a
      // success status is a failure.
      ASSERT_EQ(sortie, complet) << "limit " << limite;
      ++completes;
      continue;
    }
    ASSERT_EQ(statut, 1) << "limit " << limite << ": " << erreurs;
    ASSERT_EQ(erreurs, "uens: memoire insuffisante\n") << "limit " << limite;
    // Running out of memory may cut the output short but must not alter what was already written.
    ASSERT_TRUE(complet.starts_with(sortie)) << "limit " << limite;
    ++manques;
  }
  // Without this check, a scan in which each started run completed would pass without having
  // tested a shortage of memory.
  EXPECT_GT(manques, 0) << "the scan crossed no point where memory runs out";
}

}  // namespace
