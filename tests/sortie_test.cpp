// The program's output layer over a descriptor whose one write fails, in the
// middle of a screen larger than the buffer: what was written before stays,
// nothing is written after, and the failure's errno is kept; the same with
// four buffers, three in flight from the writer's thread while the fourth
// fills, and with no failure every byte arrives, in order.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "descripteurs.h"
#include "tampons.h"

namespace {

// Writes to cible are counted; the one that finds avant_echec at 0 fails.
int cible = -1;
int avant_echec = 0;
int appels = 0;

}  // namespace

// Every write of the process, replaced: the C library's own calls bypass it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the system's names are reserved
extern "C" ssize_t write(int fd, const void* octets, std::size_t n) {
  if (fd == cible) {
    ++appels;
    if (avant_echec-- == 0) {
      errno = EIO;
      return -1;
    }
  }
  return syscall(SYS_write, fd, octets, n);
}

namespace {

constexpr std::size_t taille_tampon = 64;

// Returns: the whole content of the file open on fd.
std::string contenu(int fd) {
  std::string t(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
  if (pread(fd, t.data(), t.size(), 0) != static_cast<ssize_t>(t.size())) return "pread failed";
  return t;
}

// How the output is written.
enum class ecriture {
  un_tampon,          // destination_fd: each buffer written before it fills again
  fil_des_le_debut,   // ecrivain_fd with two buffers, its thread from the first block
  fil_apres_un_bloc,  // and from the second
};

struct cas_ecriture {
  const char* nom;
  ecriture e;
  int avant_echec;  // the writes that succeed before one fails
};

void PrintTo(const cas_ecriture& c, std::ostream* os) { *os << c.nom; }

// The output layer under test, over fd.
struct couche {
  destination_fd simple;
  ecrivain_fd ecrivain;
  std::array<char, taille_tampon> tampon{};
  std::array<char, 3 * taille_tampon> suivants{};
  sortie_tamponnee sortie;

  couche(int fd, ecriture e)
      : simple(fd),
        ecrivain(fd, e == ecriture::fil_apres_un_bloc ? 1 : 0),
        sortie(e == ecriture::un_tampon ? static_cast<destination&>(simple) : ecrivain, tampon,
               e == ecriture::un_tampon ? std::span<char>() : std::span<char>(suivants)) {}
};

// The screen in pieces, as the dialogue writes it: straight to the buffer.
std::string ecrire_un_ecran(sortie_tamponnee& sortie) {
  std::string ecran;
  for (int i = 0; ecran.size() < 5 * taille_tampon; ++i) ecran += "ligne " + std::to_string(i) + "\n";
  for (std::size_t debut = 0; debut < ecran.size(); debut += 10) {
    const std::string_view morceau = std::string_view(ecran).substr(debut, 10);
    (void)sortie.sputn(morceau.data(), static_cast<std::streamsize>(morceau.size()));
  }
  return ecran;
}

class EcritureQuiEchoue : public testing::TestWithParam<cas_ecriture> {};

TEST_P(EcritureQuiEchoue, EstLaDerniere) {
  const int fd = memfd_create("sortie", 0);
  ASSERT_GE(fd, 0);
  couche c(fd, GetParam().e);
  sortie_tamponnee& sortie = c.sortie;
  cible = fd;
  avant_echec = GetParam().avant_echec;
  appels = 0;
  const std::string ecran = ecrire_un_ecran(sortie);
  const int synchronise = sortie.pubsync();
  const int appels_avant_la_fin = appels;
  (void)sortie.sputn("fin\n", 4);
  const int resynchronise = sortie.pubsync();
  cible = -1;

  EXPECT_EQ(synchronise, -1);
  EXPECT_EQ(resynchronise, -1);
  EXPECT_EQ(sortie.erreur(), EIO);
  EXPECT_EQ(appels_avant_la_fin, GetParam().avant_echec + 1);
  EXPECT_EQ(appels, appels_avant_la_fin);
  EXPECT_EQ(contenu(fd), ecran.substr(0, static_cast<std::size_t>(GetParam().avant_echec) * taille_tampon));
  close(fd);
}

using enum ecriture;

INSTANTIATE_TEST_SUITE_P(Ecritures, EcritureQuiEchoue,
                         testing::Values(cas_ecriture{"premiere", un_tampon, 0}, cas_ecriture{"deuxieme", un_tampon, 1},
                                         cas_ecriture{"quatrieme", un_tampon, 3},
                                         cas_ecriture{"premiere_du_fil", fil_des_le_debut, 0},
                                         cas_ecriture{"deuxieme_du_fil", fil_des_le_debut, 1},
                                         cas_ecriture{"quatrieme_du_fil", fil_des_le_debut, 3},
                                         cas_ecriture{"premiere_avant_le_fil", fil_apres_un_bloc, 0},
                                         cas_ecriture{"deuxieme_la_premiere_du_fil", fil_apres_un_bloc, 1},
                                         cas_ecriture{"quatrieme_apres_le_fil", fil_apres_un_bloc, 3}),
                         [](const testing::TestParamInfo<cas_ecriture>& i) { return i.param.nom; });

class EcritureSansEchec : public testing::TestWithParam<ecriture> {};

TEST_P(EcritureSansEchec, DonneChaqueOctetDansLOrdre) {
  const int fd = memfd_create("sortie", 0);
  ASSERT_GE(fd, 0);
  couche c(fd, GetParam());
  const std::string ecran = ecrire_un_ecran(c.sortie);
  EXPECT_EQ(c.sortie.pubsync(), 0);
  const std::string ecran_bis = ecrire_un_ecran(c.sortie);
  EXPECT_EQ(c.sortie.pubsync(), 0);
  EXPECT_EQ(c.sortie.erreur(), 0);
  EXPECT_EQ(contenu(fd), ecran + ecran_bis);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(Ecritures, EcritureSansEchec, testing::Values(un_tampon, fil_des_le_debut, fil_apres_un_bloc));

}  // namespace
