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

// Returns: how many processes hold marque in their command line now.
inline int processus_marques(const std::string& marque) {
  int n = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  while (const dirent* e = readdir(proc)) {
    if (std::atoi(e->d_name) <= 0) continue;
    std::ifstream f(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
    const std::string ligne{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (ligne.find(marque) != std::string::npos) ++n;
  }
  closedir(proc);
  return n;
}

// Returns: how many are left after a moment for the kernel to take them
// down, which it does as it reaps a namespace or an orphan.
inline int restants(const std::string& marque) {
  for (int i = 0; i < 100; ++i) {
    if (processus_marques(marque) == 0) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return processus_marques(marque);
}
