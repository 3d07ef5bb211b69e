// A class: a folder whose entries are the students, each a folder of C
// sources, a single .c file or a program ready to run; each built, then
// checked on the same sessions, with one verdict a student.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comparaison.h"
#include "essai.h"

enum class sorte_d_eleve {
  sources,    // a folder: its .c files built together, its headers found
  source,     // a .c file
  programme,  // an executable regular file
};

struct eleve {
  std::string nom;     // the entry's name, a .c file's without .c
  std::string chemin;  // the entry
  sorte_d_eleve sorte = sorte_d_eleve::programme;
};

// An entry that is not a student, and why.
struct ecartee {
  std::string nom;
  std::string raison;
};

struct lecture_classe {
  std::vector<eleve> eleves;  // by name
  std::vector<ecartee> ecartees;
  std::optional<std::string> erreur;  // the folder itself cannot be read
};

// Returns: the students of the folder dossier, and the entries left out.
lecture_classe lire_classe(const std::string& dossier);

// Returns: the compiler's command before its files: cc, or $CC, or "cc",
// cut at blanks, then cflags, or -O2 -std=c11, cut the same way, then the
// sanitizers' options with asan.
std::vector<std::string> compilateur(const std::optional<std::string>& cc, const std::optional<std::string>& cflags,
                                     bool asan);

struct construction {
  bool reussie = false;
  std::vector<std::string> commande;  // as it was run
  std::string messages;               // what the compiler wrote
};

// Effects: builds e's sources into the program sortie, with the compiler
// cc (its first word found in PATH) within delai. Throws: lancement_impossible.
construction construire(const eleve& e, const std::vector<std::string>& cc, const std::string& sortie,
                        std::chrono::milliseconds delai);

// The same words in every output.
enum class verdict { identique, different, signal, delai, compilation, memoire, demarrage };

// Returns: the verdict's word, as every output writes it.
std::string_view mot(verdict v);

// Returns: the verdict of a difference of that kind.
verdict verdict_de(genre g);

// What the class's outputs say of one student.
struct bilan {
  std::string nom;
  verdict v = verdict::identique;
  std::uint64_t sessions = 0;           // those run, up to and with the first that differs
  std::optional<std::size_t> lignes{};  // of the shortest input
  std::optional<std::size_t> octet{};   // the first that differs, from 1
  std::string rapport{};                // what the single mode writes, or the compiler's first lines
  std::optional<essai> e{};             // the run on the shortest input
};
