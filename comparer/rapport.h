// What the checker tells the teacher, in French and in ASCII, as the
// program itself writes: the input that shows a difference, as typed, and
// both outputs around the first byte where they part.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "essai.h"

// Where a byte stands in a text, both counted from 1.
struct position {
  std::size_t ligne;
  std::size_t colonne;
  friend bool operator==(const position&, const position&) = default;
};

// Returns: where the byte at offset octet (from 0) of texte stands; an
// offset at the end stands just after the last byte.
position position_de(std::string_view texte, std::size_t octet);

// Returns: the text of octets with every byte that is not printable ASCII
// written as C writes it in a string, "\n" and "\xE0" alike, and the
// backslash doubled.
std::string visible(std::string_view octets);

// Returns: entree as the lines a student types, numbered, with what a
// line end alone does not show said: an empty line, a last line with no
// line end, or an input with no line at all.
std::string lignes_saisies(std::string_view entree);

// Returns: a shell command that writes entree exactly: printf and its
// format in single quotes.
std::string commande_printf(std::string_view entree);

// Returns: the words joined by spaces, each quoted for the shell if it
// needs to be.
std::string pour_le_shell(const std::vector<std::string>& mots);

// Returns: where attendu and obtenu part, at byte octet: its position, a
// few lines before it, which are the same in both, then the line of each
// with a caret under the byte.
std::string autour(std::string_view attendu, std::string_view obtenu, std::size_t octet);

// Returns: the signal's name, such as "SIGSEGV", and what it most often
// means, or its number alone.
std::string nom_du_signal(int s);

// Returns: a duration in seconds, as French writes it: "2 s", "0,5 s".
std::string en_secondes(std::chrono::milliseconds d);

// What the report of a difference tells.
struct constat {
  std::vector<std::string> commande;  // the program and its arguments
  std::uint64_t session = 0;          // where it was found
  std::size_t essais = 0;             // how many trials shrinking made
  bool achevee = true;                // whether shrinking finished
  std::chrono::milliseconds delai{};
  std::optional<std::string> minimum;  // where the shortest input was written
  essai e;                             // the run on the shortest input
};

// Returns: the first n lines of texte, each indented and made visible.
std::string premieres_lignes(std::string_view texte, std::size_t n);

// Returns: the first line: the seed, how many sessions of which program,
// with which arguments, how.
std::string en_tete(std::uint64_t graine, std::uint64_t sessions, const std::vector<std::string>& commande,
                    std::chrono::milliseconds delai, unsigned a_la_fois);

// Returns: the line that says that every session agreed.
std::string accord(std::uint64_t sessions);

// Returns: the whole report of the difference c.
std::string rapport(const constat& c);
