#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "console.h"
#include "dialogue.h"
#include "fonds.h"

namespace {

// In static storage, so that nothing is allocated before the dialogue, and
// no page of them is touched before it is used.
std::array<char, std::size_t{1} << 18> tampon_sortie;
std::array<char, std::size_t{1} << 16> tampon_entree;

// Effects: writes "uens: MESSAGE", then ": " and the system's text for a
// nonzero errno, as one line on standard error. Returns: the exit status 1.
int echec(std::string_view message, int erreur = 0) {
  std::array<char, 256> ligne{};
  char* p = ligne.data();
  char* const fin = ligne.data() + ligne.size() - 1;
  auto ajouter = [&](std::string_view t) {
    p = std::copy_n(t.data(), std::min(t.size(), static_cast<std::size_t>(fin - p)), p);
  };
  ajouter("uens: ");
  ajouter(message);
  if (erreur != 0) {
    ajouter(": ");
    ajouter(std::strerror(erreur));
  }
  *p++ = '\n';
  (void)ecrire_tout(STDERR_FILENO, {ligne.data(), static_cast<std::size_t>(p - ligne.data())});
  return 1;
}

// Enough for the exception and the message that report running out of memory.
constexpr std::size_t taille_fonds = std::size_t{1} << 16;

}  // namespace

int main() {
  if (!reserver(taille_fonds)) return echec("memoire insuffisante");
  sortie_fd sortie(STDOUT_FILENO, tampon_sortie);
  std::ostream out(&sortie);
  entree_fd entree(STDIN_FILENO, out, tampon_entree);
  std::istream in(&entree);
  int statut = 0;
  switch (executer(in, out)) {
    case bilan::termine:
      break;
    case bilan::ecriture_en_echec:
      statut = echec("erreur d'ecriture sur la sortie standard", sortie.erreur());
      break;
    case bilan::memoire_epuisee:
      statut = echec("memoire insuffisante");
      break;
  }
  if (entree.erreur() != 0) statut = echec("erreur de lecture sur l'entree standard", entree.erreur());
  liberer_fonds();
  return statut;
}
