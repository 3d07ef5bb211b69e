// The console program: the program's core over standard input and output,
// or its usage or version when the command line asks for them.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "descripteurs.h"
#include "execution.h"

namespace {

// In static storage, so that nothing is allocated before the dialogue, and
// no page of them is touched before it is used.
std::array<char, std::size_t{1} << 18> tampon_sortie;
// Filled while the others are written: three, so that the writer has a
// block to go on with whenever one is done.
std::array<char, std::size_t{3} << 18> tampons_sortie_suivants;
std::array<char, std::size_t{1} << 16> tampon_entree;

// Blocks written before the writer's thread starts: a short session, which
// never fills one, costs no thread.
constexpr unsigned blocs_avant_le_fil = 2;

// Enough for the exception and the message that report running out of memory.
constexpr std::size_t taille_secours = std::size_t{1} << 16;

// In ASCII, which reads the same in a UTF-8 or an ISO 8859-1 terminal.
constexpr std::string_view aide =
    "Usage : uens [--help | --version]\n"
    "Garde un ensemble d'entiers de 0 a 65535 et l'affiche au-dessus d'un menu ;\n"
    "lit sur l'entree standard un choix d'une lettre et ses entiers, ecrit sur\n"
    "la sortie standard, jusqu'au choix q.\n"
    "\n"
    "Choix :\n"
    "  a  lire un ensemble au clavier (de 1 a 50, termine par -1)\n"
    "  b  inserer un entier\n"
    "  c  supprimer un entier\n"
    "  d  tester l'appartenance d'un entier\n"
    "  e  union avec un ensemble saisi\n"
    "  f  intersection avec un ensemble saisi\n"
    "  g  difference avec un ensemble saisi\n"
    "  h  vider l'ensemble courant\n"
    "  i  prendre l'ensemble de reference, 1 a 50\n"
    "  j  complementaire de l'ensemble courant\n"
    "  k  vide ou non, et cardinalite\n"
    "  l  inclusion d'un ensemble saisi\n"
    "  m  egalite avec un ensemble saisi\n"
    "  q  quitter\n"
    "\n"
    "Options :\n"
    "  --help     affiche cette aide et termine\n"
    "  --version  affiche la version et termine\n"
    "Tout autre argument est ignore.\n"
    "\n"
    "Manuel : man uens\n";

constexpr std::string_view version = "uens " UENS_VERSION "\n";

// What the command line asks for: the first --help or --version, else the
// menu; every other argument is ignored, as it always was.
enum class demande { menu, aide, version };

demande lire_demande(std::span<char* const> arguments) {
  if (arguments.empty()) return demande::menu;  // a program may be started with no argv[0]
  for (const std::string_view a : arguments.subspan(1)) {
    if (a == "--help") return demande::aide;
    if (a == "--version") return demande::version;
  }
  return demande::menu;
}

// Effects: writes texte on standard output, or says why it could not.
// Returns: the exit status.
int repondre(std::string_view texte) {
  const int erreur = ecrire_tout(STDOUT_FILENO, texte);
  if (erreur == 0) return 0;
  destination_fd erreurs(STDERR_FILENO);
  return dire_ecriture_impossible(erreurs, erreur);
}

int menu() {
  agrandir_tube(STDOUT_FILENO, tampon_sortie.size());
  source_fd entree(STDIN_FILENO);
  ecrivain_fd sortie(STDOUT_FILENO, blocs_avant_le_fil);
  destination_fd erreurs(STDERR_FILENO);
  return lancer({.entree = entree,
                 .sortie = sortie,
                 .erreurs = erreurs,
                 .tampon_entree = tampon_entree,
                 .tampon_sortie = tampon_sortie,
                 .secours = taille_secours,
                 .tampons_sortie_suivants = tampons_sortie_suivants});
}

}  // namespace

int main(int argc, char** argv) {
  switch (lire_demande({argv, static_cast<std::size_t>(argc)})) {
    case demande::aide:
      return repondre(aide);
    case demande::version:
      return repondre(version);
    case demande::menu:
      break;
  }
  return menu();
}
