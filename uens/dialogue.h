// The menu dialogue over a current set, on any pair of streams.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "ens_dch.h"

class dialogue {
 public:
  dialogue(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  // Effects: writes the menu screen with the current set.
  void aff_menu();
  // Effects: reads one choice and carries it out, then writes the screen.
  // Returns: false, having written nothing, on q or at the end of the input.
  bool etape();
  [[nodiscard]] ens courant() const noexcept { return e_.s; }

 private:
  void commande(int choix);
  // Returns: the integer of b, c or d, or nothing when the command must not run.
  std::optional<std::uint16_t> lire_entier();
  ens lire_autre(const char* invite);
  // Effects: reads a second set, echoes it under titre, and makes the
  // result of operation on the current set and it the current set.
  void combiner(const char* invite, const char* titre, ens (*operation)(ens, ens));
  void ecrire(std::string_view texte);
  void ecrire_nombre(std::uint16_t n);
  void ecrire_verite(const char* message, bool v);

  std::istream& in_;
  std::ostream& out_;
  garde e_;
  // The last integer read by b, c or d in the run; a failed read reuses it.
  std::optional<std::int32_t> entier_;
};

// Runs the whole program: the first screen, then one step a choice.
// Returns: the exit status: 0 after q or at the end of the input; 1, with a
// message on err, when out cannot be written or memory runs out.
int executer(std::istream& in, std::ostream& out, std::ostream& err);

// Effects: reports on err that memory ran out. Returns: the exit status 1.
int memoire_insuffisante(std::ostream& err);
