// Files that the checker's tests run or name, made in the tests' temporary
// folder by each process that the test runner starts, at the same paths.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

// Returns: the path of the file nom, which holds texte with the given mode.
// Written aside and renamed into place: another test process may be
// running the same file meanwhile, and exec refuses a file being written.
inline std::string fichier(const std::string& nom, const std::string& texte, mode_t mode) {
  std::string chemin = testing::TempDir() + nom;
  const std::string a_part = chemin + "." + std::to_string(getpid());
  std::ofstream(a_part) << texte;
  chmod(a_part.c_str(), mode);
  std::rename(a_part.c_str(), chemin.c_str());
  return chemin;
}
