/*
 * Runs the menu over the two streams given at construction. Each etape takes a letter and the
 * character after it, hands the letter to commande, then has aff_menu write the current set
 * between a fixed heading and the menu. Commands that need a second set read it through
 * lire_second, which keeps it in second_; e, f and g do so inside combiner, which also makes the
 * result the current set. etape writes a screen only after a command, so the first screen takes a
 * call of aff_menu.
 */
#include "dialogue.h"

#include <array>
#include <charconv>
#include <istream>
#include <ostream>
#include <string_view>

#include "ens_dch_trace.h"

namespace {

constexpr std::string_view tete = "\n\n TESTS DES ENSEMBLES\nEnsemble courant :\n";
constexpr std::string_view menu =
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

const char* verite(bool v) { return v ? "vrai" : "faux"; }

}  // namespace

// Straight to the buffer: the dialogue's output has no tied stream to flush
// first, and a screen is written in a handful of pieces.
void dialogue::ecrire(std::string_view texte) {
  const auto n = static_cast<std::streamsize>(texte.size());
  // With the stream's own operators bypassed, a short write would go unnoticed unless badbit were
  // set here.
  if (out_.rdbuf()->sputn(texte.data(), n) != n) out_.setstate(std::ios::badbit);
}

void dialogue::ecrire_nombre(std::uint16_t n) {
  // The largest value, 65535, takes five digits, so to_chars cannot run out of room and its error
  // code needs no check.
  std::array<char, 8> chiffres{};
  const char* fin = std::to_chars(chiffres.begin(), chiffres.end(), n).ptr;
  ecrire({chiffres.data(), static_cast<std::size_t>(fin - chiffres.data())});
}

void dialogue::ecrire_verite(const char* message, bool v) {
  ecrire(message);
  ecrire(verite(v));
}

void dialogue::aff_menu() {
  ENS_DCH_CADRE(aff_menu);
  ecrire(tete);
  ecrire(ENS_DCH_APPEL(e_.texte()));
  ecrire(menu);
}

// The outermost frame of a command's steps, the screen after it included.
bool dialogue::etape() {
  ENS_DCH_CADRE(etape);
  const int choix = in_.get();
  // Nothing is read after q, so its line end stays in the input.
  if (choix == std::istream::traits_type::eof() || choix == 'q') return false;
  // With "hh\n" the second h is dropped here, and the line end becomes the next choice, which does
  // nothing but bring the screen again.
  in_.get();  // the line end after the letter, whatever it is
  ENS_DCH_APPEL(commande(choix));
  ENS_DCH_APPEL(aff_menu());
  return true;
}

// An integer read replaces entier_, while text that is not one leaves it: after a 12, a failed
// read gives 12 again. Nothing is returned at the end of the input, or when the run has not read
// an integer yet.
std::optional<std::uint16_t> dialogue::lire_entier() {
  std::int32_t x = 0;
  switch (lirent(in_, x)) {
    case lecture::fin:
      return std::nullopt;
    case lecture::entier:
      entier_ = x;
      break;
    case lecture::pas_entier:
      break;
  }
  in_.get();
  if (!entier_) return std::nullopt;
  // Keeps the low 16 bits: 65541 becomes 5 and -1 becomes 65535.
  return static_cast<std::uint16_t>(*entier_);
}

ens dialogue::lire_ensemble(const char* invite) {
  ENS_DCH_CADRE(lire_ensemble);
  ecrire(invite);
  return ENS_DCH_APPEL(lirens(in_));
}

void dialogue::lire_second(const char* invite) {
  ENS_DCH_CADRE(lire_second);
  second_.reset(ENS_DCH_APPEL(lire_ensemble(invite)));  // the set before, released through detr
  ++seconds_lus_;
}

// prendre gets an in-place operation in one branch and a finished ring in the other; both calls
// are compiled, so it must accept either type. The second ring still belongs to second_
// afterwards.
template <class Prendre>
void dialogue::combiner(const char* invite, const char* titre, ens (*operation)(const maillon*, const maillon*),
                        ensemble_courant::sur_place sur_place, Prendre prendre) {
  ENS_DCH_CADRE(combiner);
  ENS_DCH_APPEL(lire_second(invite));
  ecrire(titre);
  ENS_DCH_APPEL(aff(second_.s, out_));
  if (sur_place != nullptr) {
    prendre(sur_place, second_.s);
  } else {
    prendre(ENS_DCH_APPEL(operation(e_.tete(), second_.s)), second_.s);  // unio, inter or diff, then remplacer
  }
}

void dialogue::commande(int choix) {
  ENS_DCH_CADRE(commande);
  switch (choix) {
    case 'a':
      e_.remplacer(ENS_DCH_APPEL(lire_ensemble("\nEntrez les entiers de l'ensemble (-1 pour arreter): ")));
      break;
    case 'b': {
      ecrire("\nEntier a inserer : ");
      if (const auto v = lire_entier()) ENS_DCH_APPEL(e_.inserer(*v));
      break;
    }
    case 'c': {
      ecrire("\nEntier a supprimer : ");
      if (const auto v = lire_entier()) ENS_DCH_APPEL(e_.supprimer(*v));
      break;
    }
    case 'd': {
      ecrire("\nEntier a tester : ");
      if (const auto v = lire_entier()) {
        const bool tenu = ENS_DCH_APPEL(app(e_.tete(), *v));
        ecrire("\nL'entier ");
        // The value tested, not the text typed: 65541 shows as 5.
        ecrire_nombre(*v);
        // \xE0 is the single Latin-1 byte for an accented a; the space after it ends the escape.
        ecrire_verite(" appartient \xE0 l'ensemble : ", tenu);
        ecrire("\n");
      }
      break;
    }
    case 'e': {
      const char* invite = "\nSecond ensemble pour l'union : ";
      const char* titre = "Union de l'ensemble courant avec :\n";
      // The type of r picks the overload of unir: a ring to take over, or an operation to run on
      // the current set's own nodes.
      auto unir = [this](auto r, const maillon* b) { e_.unir(r, b); };
      ENS_DCH_APPEL(combiner(invite, titre, algebre_.unio, algebre_.unio_sur, unir));
      break;
    }
    case 'f': {
      const char* invite = "\nSecond ensemble pour l'intersection : ";
      const char* titre = "Intersection de l'ensemble courant avec :\n";
      auto intersecter = [this](auto r, const maillon* b) { e_.intersecter(r, b); };
      ENS_DCH_APPEL(combiner(invite, titre, algebre_.inter, algebre_.inter_sur, intersecter));
      break;
    }
    case 'g': {
      const char* titre = "Difference de l'ensemble courant avec :\n";
      auto soustraire = [this](auto r, const maillon* b) { e_.soustraire(r, b); };
      ENS_DCH_APPEL(combiner("\nEnsemble a soustraire : ", titre, algebre_.diff, algebre_.diff_sur, soustraire));
      break;
    }
    case 'h':
      ENS_DCH_APPEL(e_.remplacer(ensnouv()));
      break;
    case 'i':
      e_.remplacer(ENS_DCH_APPEL(ref()));
      break;
    case 'j':
      // comp has finished reading the current ring before completer starts, which matters because
      // completer releases that ring.
      e_.completer(ENS_DCH_APPEL(algebre_.comp(e_.tete())));  // comp, then remplacer
      break;
    case 'k': {
      ecrire("\nInformations sur l'ensemble courant :");
      ecrire_verite("\nEnsemble vide : ", vide(e_.tete()));
      ecrire("\nCardinalite : ");
      // e_ keeps the count, so a second k with no change between does not walk the ring again.
      ecrire_nombre(ENS_DCH_APPEL(e_.cardinal()));
      ecrire("\n");
      break;
    }
    case 'l': {
      ENS_DCH_APPEL(lire_second("\nEnsemble a tester : "));
      const bool inclus = ENS_DCH_APPEL(inclu(e_.tete(), second_.s));
      // No line end is needed after the answer, here or in m, since the screen that follows opens
      // with two.
      ecrire_verite("L'ensemble saisi est inclus dans l'ensemble courant : ", inclus);
      break;
    }
    case 'm': {
      ENS_DCH_APPEL(lire_second("\nEnsemble a tester : "));
      const bool egaux = ENS_DCH_APPEL(eg(e_.tete(), second_.s));
      ecrire_verite("L'ensemble saisi est egale a l'ensemble courant : ", egaux);
      break;
    }
    default:
      break;
  }
}
