/*
 * Runs the dialogue over buffered streams and turns the way it ended into an exit status. lancer
 * holds memory back, builds the output before the input that flushes it, and gives derouler's
 * bilan to conclure, which also asks both buffers what failed. Failures go straight to the error
 * destination, past the streams.
 */
#include "execution.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <string_view>

#include "secours.h"

namespace {

constexpr std::string_view memoire_insuffisante = "memoire insuffisante";
constexpr std::string_view ecriture_impossible = "erreur d'ecriture sur la sortie standard";
constexpr std::string_view lecture_impossible = "erreur de lecture sur l'entree standard";

// Effects: writes "uens: MESSAGE", then ": " and the system's text for a
// nonzero errno, as one line, without allocating. Returns: the exit status 1.
int dire_echec(destination& erreurs, std::string_view message, int erreur = 0) {
  std::array<char, 256> ligne{};
  char* p = ligne.data();
  char* const fin = ligne.data() + ligne.size() - 1;
  auto ajouter = [&](std::string_view t) {
    // Text that does not fit is cut: fin keeps the last of the 256 bytes for the newline, so at
    // most 255 come before it.
    p = std::copy_n(t.data(), std::min(t.size(), static_cast<std::size_t>(fin - p)), p);
  };
  ajouter("uens: ");
  ajouter(message);
  if (erreur != 0) {
    ajouter(": ");
    ajouter(std::strerror(erreur));
  }
  *p++ = '\n';
  (void)erreurs.ecrire({ligne.data(), static_cast<std::size_t>(p - ligne.data())});
  return 1;
}

// Effects: says what failed in the run, which ended as b.
// Returns: the exit status.
int conclure(bilan b, const sortie_tamponnee& sortie, const entree_tamponnee& entree, destination& erreurs) {
  int statut = 0;
  switch (b) {
    case bilan::termine:
      // The dialogue sees a read that lacked memory as a plain end of input; only the flag tells
      // them apart.
      if (entree.sans_memoire()) statut = dire_echec(erreurs, memoire_insuffisante);
      break;
    case bilan::ecriture_en_echec:
      statut = dire_echec(erreurs, ecriture_impossible, sortie.erreur());
      break;
    case bilan::memoire_epuisee:
      statut = dire_echec(erreurs, memoire_insuffisante);
      break;
  }
  // Asked whatever b is: a read error can come before a failed last flush, and then two lines are
  // written.
  if (entree.erreur() != 0) statut = dire_echec(erreurs, lecture_impossible, entree.erreur());
  return statut;
}

// Without a spectator nothing is flushed here, so screens may gather in the buffer until input is
// awaited.
void montrer(const dialogue& d, std::ostream& out, spectateur* s) {
  if (s == nullptr) return;
  out.flush();
  s->ecran(d);
}

}  // namespace

bilan derouler(std::istream& in, std::ostream& out, spectateur* s, const algebre& a) {
  try {
    dialogue d(in, out, a);
    d.aff_menu();
    montrer(d, out, s);
    while (out && d.etape()) montrer(d, out, s);
    out.flush();
  } catch (const std::bad_alloc&) {
    // The unwinding has already destroyed d; what it wrote before the failure still goes out.
    out.flush();
    return bilan::memoire_epuisee;
  }
  // Tested after the last flush, so that a failure on the final bytes counts too.
  return out ? bilan::termine : bilan::ecriture_en_echec;
}

int lancer(const frontal& f) {
  if (!garder_secours(f.secours)) return dire_echec(f.erreurs, memoire_insuffisante);
  int statut = 0;
  {
    // Destroyed in reverse order: the input, which refers to out, goes first, and sortie last,
    // waiting for writes in progress.
    sortie_tamponnee sortie(f.sortie, f.tampon_sortie, f.tampons_sortie_suivants);
    std::ostream out(&sortie);
    entree_tamponnee entree(f.entree, out, f.tampon_entree);
    std::istream in(&entree);
    statut = conclure(derouler(in, out, f.s, *f.operations), sortie, entree, f.erreurs);
  }
  rendre_secours();
  return statut;
}

int dire_ecriture_impossible(destination& erreurs, int erreur) {
  return dire_echec(erreurs, ecriture_impossible, erreur);
}
