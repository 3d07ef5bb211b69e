#include "dossiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }
bool lettre_de_mkdtemp(char c) { return chiffre(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr std::size_t lettres_de_mkdtemp = 6;

}  // namespace

std::string dossier_des_temporaires() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

dossier_temporaire::dossier_temporaire(std::string_view prefixe) {
  std::string modele =
      dossier_des_temporaires() + "/" + std::string(prefixe) + "." + std::to_string(getpid()) + ".XXXXXX";
  if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp " + modele + ": " + std::strerror(errno));
  chemin_ = std::move(modele);
  // Held until it is removed: the kernel lets go of it when the checker dies, however it dies.
  verrou_ = open(chemin_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (verrou_ < 0 || flock(verrou_, LOCK_EX | LOCK_NB) != 0) {
    const std::string message = "flock " + chemin_ + ": " + std::strerror(errno);
    retirer();
    throw std::runtime_error(message);
  }
}

bool dossier_temporaire::vider() const noexcept {
  if (chemin_.empty()) return true;
  std::error_code e;
  for (std::filesystem::directory_iterator i(chemin_, e), fin; !e && i != fin; i.increment(e)) {
    std::error_code e2;
    std::filesystem::remove_all(i->path(), e2);
    if (e2) e = e2;
  }
  return !e;
}

void dossier_temporaire::retirer() noexcept {
  if (!chemin_.empty()) {
    std::error_code e;
    std::filesystem::remove_all(chemin_, e);
    chemin_.clear();
  }
  if (verrou_ >= 0) close(verrou_);
  verrou_ = -1;
}

bool nom_de_dossier(std::string_view nom, std::string_view prefixe, long& pid) noexcept {
  if (!nom.starts_with(prefixe) || nom.size() <= prefixe.size() || nom[prefixe.size()] != '.') return false;
  nom.remove_prefix(prefixe.size() + 1);
  std::size_t n = 0;
  long p = 0;
  constexpr long pid_max = 1L << 22U;  // the kernel's own bound on a pid
  while (n < nom.size() && chiffre(nom[n]) && p <= pid_max) p = p * 10 + (nom[n++] - '0');
  if (n == 0 || nom[0] == '0' || p > pid_max || n + 1 + lettres_de_mkdtemp != nom.size() || nom[n] != '.') return false;
  for (std::size_t i = n + 1; i < nom.size(); ++i) {
    if (!lettre_de_mkdtemp(nom[i])) return false;
  }
  pid = p;
  return true;
}

int retirer_les_dossiers_abandonnes(const std::string& dans) noexcept {
  int retires = 0;
  try {
    const std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dans.c_str()), closedir);
    if (!d) return 0;
    while (const dirent* e = readdir(d.get())) {
      const std::string_view nom = e->d_name;
      long pid = 0;
      if (!nom_de_dossier(nom, prefixe_des_sessions, pid) && !nom_de_dossier(nom, prefixe_de_la_classe, pid)) continue;
      // A checker that still runs here, or whose pid another process took since: left alone.
      if (pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
      const int fd = openat(dirfd(d.get()), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat s {};
      // Another user's folder, or one that a checker of another pid namespace holds, is not ours to remove.
      if (fstat(fd, &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        std::error_code x;
        std::filesystem::remove_all(std::filesystem::path(dans) / nom, x);
        if (!x) ++retires;
      }
      close(fd);
    }
  } catch (...) {
    // Out of memory: the folders are left to a later start.
  }
  return retires;
}
