// What the checker's children leave running, found by a word of their
// command line, which every process that they start inherits.
#pragma once

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Returns: the processes that hold marque in their command line now, by
// pid, each with its command line, its words ending in NUL.
inline std::vector<std::pair<int, std::string>> marques(const std::string& marque) {
  std::vector<std::pair<int, std::string>> r;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return r;
  while (const dirent* e = readdir(proc)) {
    const int pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream f(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
    std::string ligne{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (ligne.find(marque) != std::string::npos) r.emplace_back(pid, std::move(ligne));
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
