// The menu dialogue over a current set, on any pair of streams.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "ens_dch.h"
#include "ensemble_courant.h"

// The operations that e, f, g and j carry out, each as the library declares
// its own, so that a front end may set other algorithms for the same results.
struct algebre {
  ens (*unio)(const maillon*, const maillon*);
  ens (*inter)(const maillon*, const maillon*);
  ens (*diff)(const maillon*, const maillon*);
  ens (*comp)(const maillon*);
  // The first three made of the current set's own nodes, as unio_sur and
  // the others are, which e, f and g then take instead; null for a front
  // end that shows the copies that the ones above make, or sets its own.
  ensemble_courant::sur_place unio_sur = nullptr;
  ensemble_courant::sur_place inter_sur = nullptr;
  ensemble_courant::sur_place diff_sur = nullptr;
};

// The library's own: what the console program runs.
inline constexpr algebre algebre_bibliotheque{::unio, ::inter, ::diff, ::comp, ::unio_sur, ::inter_sur, ::diff_sur};

class dialogue {
 public:
  // Requires: a outlives the dialogue; it is read at every command.
  dialogue(std::istream& in, std::ostream& out, const algebre& a = algebre_bibliotheque)
      : in_(in), out_(out), algebre_(a) {}
  dialogue(const dialogue&) = delete;
  dialogue& operator=(const dialogue&) = delete;

  // Effects: writes the menu screen with the current set.
  void aff_menu();
  // Effects: reads one choice and carries it out, then writes the screen.
  // Returns: false, having written nothing, on q or at the end of the input.
  bool etape();
  [[nodiscard]] ens courant() const noexcept { return e_.tete(); }
  // Returns: the second set that the last e, f, g, l or m read, kept until
  // the next one is read, and how many the run has read, which tells a
  // command that read one from one that did not.
  [[nodiscard]] ens second() const noexcept { return second_.s; }
  [[nodiscard]] std::uint32_t seconds_lus() const noexcept { return seconds_lus_; }

 private:
  void commande(int choix);
  // Returns: the integer of b, c or d, or nothing when the command must not run.
  std::optional<std::uint16_t> lire_entier();
  ens lire_ensemble(const char* invite);
  // Effects: reads a second set, which replaces the one kept.
  void lire_second(const char* invite);
  // Effects: reads a second set, echoes it under titre, and makes the
  // result of operation, or of sur_place when there is one, on the current
  // set and it the current set, which prendre takes with its text.
  template <class Prendre>
  void combiner(const char* invite, const char* titre, ens (*operation)(const maillon*, const maillon*),
                ensemble_courant::sur_place sur_place, Prendre prendre);
  void ecrire(std::string_view texte);
  void ecrire_nombre(std::uint16_t n);
  void ecrire_verite(const char* message, bool v);

  std::istream& in_;
  std::ostream& out_;
  const algebre& algebre_;
  ensemble_courant e_;
  // garde, not ensemble: it takes over the ring lirens made without the walk
  // that ensemble's count costs, and nothing here copies a set.
  garde second_;
  std::uint32_t seconds_lus_ = 0;
  // The last integer read by b, c or d in the run; a failed read reuses it.
  std::optional<std::int32_t> entier_;
};
