// uens-comparer: runs a student's program beside uens on many sessions and
// shows the shortest input where they differ. Exit status 0 when every
// session agrees, 1 on a difference, 2 on a usage error or a program that
// cannot be started. --help and --version write their text alone.
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <span>
#include <string_view>
#include <utility>

#include "arguments.h"
#include "campagne.h"
#include "enfant.h"
#include "interruption.h"
#include "parallele.h"
#include "rapport.h"

namespace {

constexpr int accord_complet = 0;
constexpr int difference = 1;
constexpr int echec = 2;

constexpr std::string_view version = "uens-comparer " UENS_VERSION "\n";

int refuser(const std::string& message) {
  std::cerr << "uens-comparer: " << message << '\n';
  return echec;
}

// Effects: opens /dev/null on whichever of the standard descriptors is
// closed, so that no pipe made later takes its number.
void ouvrir_les_standards() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) (void)open("/dev/null", O_RDWR);
  }
}

// Effects: writes texte on standard output, or says that it could not.
// Returns: the exit status.
int repondre(std::string_view texte) {
  std::cout << texte << std::flush;
  return std::cout ? accord_complet : refuser("erreur d'ecriture sur la sortie standard");
}

bool ecrire_fichier(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  f.close();
  return static_cast<bool>(f);
}

int rapporter(const reglages& r, const conditions& c, const divergence& d, unsigned fils) {
  plus_courte p = reduire_divergence(c, d, fils);
  constat k{.commande = r.commande,
            .session = d.session,
            .essais = p.r.essais,
            .achevee = p.r.achevee,
            .delai = r.delai,
            .minimum = r.minimum,
            .e = std::move(p.e)};
  if (k.minimum && !ecrire_fichier(*k.minimum, k.e.entree)) {
    std::cerr << "uens-comparer: impossible d'ecrire " << *k.minimum << '\n';
    k.minimum.reset();
  }
  std::cout << rapport(k) << std::flush;
  return difference;
}

int verifier(const reglages& r, programme p) {
  const conditions c{.p = std::move(p), .delai = r.delai, .memoire = r.memoire_mio << 20U};
  const unsigned fils = fils_disponibles();
  std::cout << en_tete(r.graine, r.sessions, r.commande, r.delai, fils) << std::flush;
  try {
    const std::optional<divergence> d = parcourir(c, r.graine, r.sessions, fils);
    if (!d) {
      std::cout << accord(r.sessions) << std::flush;
      return accord_complet;
    }
    return rapporter(r, c, *d, fils);
  } catch (const lancement_impossible& e) {
    return refuser(std::string("impossible de lancer le programme : ") + e.what());
  } catch (const interrompu&) {
    finir_par_le_signal_note();
  } catch (const std::exception& e) {
    // A thread or memory that the checker itself could not have.
    return refuser(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> mots(argv, static_cast<std::size_t>(argc));
  ouvrir_les_standards();
  // POSIX allows a start with no argv[0] (Linux gives an empty one): nothing to read.
  if (mots.empty()) return refuser("lance sans nom de programme");
  const lecture_arguments a = lire_arguments(std::span<const char* const>(mots.subspan(1)));
  if (a.erreur) return refuser(*a.erreur + '\n' + std::string(usage) + "Pour l'aide : uens-comparer --help");
  switch (a.r.d) {
    case demande::aide:
      return repondre(aide);
    case demande::version:
      return repondre(version);
    case demande::comparaison:
      break;
  }
  const std::optional<std::string> chemin = trouver_programme(a.r.commande.front());
  if (!chemin) return refuser("programme introuvable ou non executable : " + a.r.commande.front());
  if (!intercepter_interruptions()) return refuser("impossible d'intercepter les interruptions");
  return verifier(a.r, {.chemin = *chemin, .arguments = a.r.commande});
}
