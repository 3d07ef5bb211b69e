// The program's output layer over a descriptor whose one write fails, in the
// middle of a screen larger than the buffer: what was written before stays,
// nothing is written after, and the failure's errno is kept.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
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

class EcritureQuiEchoue : public testing::TestWithParam<int> {};

// The screen in pieces, as the dialogue writes it: straight to the buffer.
TEST_P(EcritureQuiEchoue, EstLaDerniere) {
  const int fd = memfd_create("sortie", 0);
  ASSERT_GE(fd, 0);
  std::array<char, taille_tampon> tampon{};
  destination_fd descripteur(fd);
  sortie_tamponnee sortie(descripteur, tampon);
  std::string ecran;
  for (int i = 0; ecran.size() < 5 * taille_tampon; ++i) ecran += "ligne " + std::to_string(i) + "\n";
  cible = fd;
  avant_echec = GetParam();
  appels = 0;
  for (std::size_t debut = 0; debut < ecran.size(); debut += 10) {
    const std::string_view morceau = std::string_view(ecran).substr(debut, 10);
    (void)sortie.sputn(morceau.data(), static_cast<std::streamsize>(morceau.size()));
  }
  const int synchronise = sortie.pubsync();
  const int appels_avant_la_fin = appels;
  (void)sortie.sputn("fin\n", 4);
  const int resynchronise = sortie.pubsync();
  cible = -1;

  EXPECT_EQ(synchronise, -1);
  EXPECT_EQ(resynchronise, -1);
  EXPECT_EQ(sortie.erreur(), EIO);
  EXPECT_EQ(appels_avant_la_fin, GetParam() + 1);
  EXPECT_EQ(appels, appels_avant_la_fin);
  EXPECT_EQ(contenu(fd), ecran.substr(0, static_cast<std::size_t>(GetParam()) * taille_tampon));
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(Ecritures, EcritureQuiEchoue, testing::Values(0, 1, 3));

}  // namespace
