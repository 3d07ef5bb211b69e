#include "dialogue.h"

#include <array>
#include <charconv>
#include <istream>
#include <ostream>
#include <string_view>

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
  if (out_.rdbuf()->sputn(texte.data(), n) != n) out_.setstate(std::ios::badbit);
}

void dialogue::ecrire_nombre(std::uint16_t n) {
  std::array<char, 8> chiffres{};
  const char* fin = std::to_chars(chiffres.begin(), chiffres.end(), n).ptr;
  ecrire({chiffres.data(), static_cast<std::size_t>(fin - chiffres.data())});
}

void dialogue::ecrire_verite(const char* message, bool v) {
  ecrire(message);
  ecrire(verite(v));
}

void dialogue::aff_menu() {
  ecrire(tete);
  ecrire(e_.texte());
  ecrire(menu);
}

bool dialogue::etape() {
  const int choix = in_.get();
  if (choix == std::istream::traits_type::eof() || choix == 'q') return false;
  in_.get();  // the line end after the letter, whatever it is
  commande(choix);
  aff_menu();
  return true;
}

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
  return static_cast<std::uint16_t>(*entier_);
}

ens dialogue::lire_ensemble(const char* invite) {
  ecrire(invite);
  return lirens(in_);
}

void dialogue::lire_second(const char* invite) {
  second_.reset(lire_ensemble(invite));
  ++seconds_lus_;
}

void dialogue::combiner(const char* invite, const char* titre, ens (*operation)(const maillon*, const maillon*),
                        void (ensemble_courant::*prendre)(ens, const maillon*)) {
  lire_second(invite);
  ecrire(titre);
  aff(second_.s, out_);
  (e_.*prendre)(operation(e_.tete(), second_.s), second_.s);
}

void dialogue::commande(int choix) {
  switch (choix) {
    case 'a':
      e_.remplacer(lire_ensemble("\nEntrez les entiers de l'ensemble (-1 pour arreter): "));
      break;
    case 'b': {
      ecrire("\nEntier a inserer : ");
      if (const auto v = lire_entier()) e_.inserer(*v);
      break;
    }
    case 'c': {
      ecrire("\nEntier a supprimer : ");
      if (const auto v = lire_entier()) e_.supprimer(*v);
      break;
    }
    case 'd': {
      ecrire("\nEntier a tester : ");
      if (const auto v = lire_entier()) {
        ecrire("\nL'entier ");
        ecrire_nombre(*v);
        ecrire_verite(" appartient \xE0 l'ensemble : ", app(e_.tete(), *v));
        ecrire("\n");
      }
      break;
    }
    case 'e':
      combiner("\nSecond ensemble pour l'union : ", "Union de l'ensemble courant avec :\n", algebre_.unio,
               &ensemble_courant::unir);
      break;
    case 'f':
      combiner("\nSecond ensemble pour l'intersection : ", "Intersection de l'ensemble courant avec :\n",
               algebre_.inter, &ensemble_courant::intersecter);
      break;
    case 'g':
      combiner("\nEnsemble a soustraire : ", "Difference de l'ensemble courant avec :\n", algebre_.diff,
               &ensemble_courant::soustraire);
      break;
    case 'h':
      e_.remplacer(ensnouv());
      break;
    case 'i':
      e_.remplacer(ref());
      break;
    case 'j':
      e_.completer(algebre_.comp(e_.tete()));
      break;
    case 'k': {
      ecrire("\nInformations sur l'ensemble courant :");
      ecrire_verite("\nEnsemble vide : ", vide(e_.tete()));
      ecrire("\nCardinalite : ");
      ecrire_nombre(e_.cardinal());
      ecrire("\n");
      break;
    }
    case 'l': {
      lire_second("\nEnsemble a tester : ");
      ecrire_verite("L'ensemble saisi est inclus dans l'ensemble courant : ", inclu(e_.tete(), second_.s));
      break;
    }
    case 'm': {
      lire_second("\nEnsemble a tester : ");
      ecrire_verite("L'ensemble saisi est egale a l'ensemble courant : ", eg(e_.tete(), second_.s));
      break;
    }
    default:
      break;
  }
}
