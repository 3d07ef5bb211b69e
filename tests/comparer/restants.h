// What the checker's children leave running, found by a word of their
// command line, which every process that they start inherits.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Returns: the command line of the process pid, what could be read of it:
// a process that ends meanwhile fails the read, which a stream would throw for.
inline std::string ligne_de_commande(const char* pid) {
  std::string ligne;
  const int fd = open((std::string("/proc/") + pid + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ligne;
  std::array<char, 4096> t{};
  for (ssize_t n = 0; (n = read(fd, t.data(), t.size())) > 0;) ligne.append(t.data(), static_cast<std::size_t>(n));
  close(fd);
  return ligne;
}

// Returns: the processes that hold marque in their command line now, by
// pid, each with its command line, its words ending in NUL.
inline std::vector<std::pair<int, std::string>> marques(const std::string& marque) {
  std::vector<std::pair<int, std::string>> r;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return r;
  while (const dirent* e = readdir(proc)) {
    const int pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    const std::string ligne = ligne_de_commande(e->d_name);
    if (ligne.find(marque) != std::string::npos) r.emplace_back(pid, ligne);
  }
  closedir(proc);
  return r;
}

// Returns: how many processes hold marque in their command line now.
inline int processus_marques(const std::string& marque) { return static_cast<int>(marques(marque).size()); }

// Returns: how many are left after a moment for the kernel to take them
// down, which it does as it reaps a namespace or an orphan.
inline int restants(const std::string& marque) {
  for (int i = 0; i < 100; ++i) {
    if (processus_marques(marque) == 0) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return processus_marques(marque);
}
