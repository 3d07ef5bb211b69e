// The console program: the program's core over standard input and output.
#include <unistd.h>

#include <array>
#include <cstddef>

#include "descripteurs.h"
#include "execution.h"

namespace {

// In static storage, so that nothing is allocated before the dialogue, and
// no page of them is touched before it is used.
std::array<char, std::size_t{1} << 18> tampon_sortie;
std::array<char, std::size_t{1} << 16> tampon_entree;

// Enough for the exception and the message that report running out of memory.
constexpr std::size_t taille_secours = std::size_t{1} << 16;

}  // namespace

int main() {
  agrandir_tube(STDOUT_FILENO, tampon_sortie.size());
  source_fd entree(STDIN_FILENO);
  destination_fd sortie(STDOUT_FILENO);
  destination_fd erreurs(STDERR_FILENO);
  return lancer({.entree = entree,
                 .sortie = sortie,
                 .erreurs = erreurs,
                 .tampon_entree = tampon_entree,
                 .tampon_sortie = tampon_sortie,
                 .secours = taille_secours});
}
