// The menu dialogue over a current set, on any pair of streams.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "ens_dch.h"

class dialogue {
 public:
  dialogue(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  dialogue(const dialogue&) = delete;
  dialogue& operator=(const dialogue&) = delete;

  // Effects: writes the menu screen with the current set.
  void aff_menu();
  // Effects: reads one choice and carries it out, then writes the screen.
  // Returns: false, having written nothing, on q or at the end of the input.
  bool etape();
  [[nodiscard]] ens courant() const noexcept { return e_.s; }
  // Returns: the second set that the last e, f, g, l or m read, kept until
  // the next one is read, and how many the run has read, which tells a
  // command that read one from one that did not.
  [[nodiscard]] ens autre() const noexcept { return autre_.s; }
  [[nodiscard]] std::uint32_t autres_lus() const noexcept { return autres_lus_; }

 private:
  // An output that appends to a string.
  class texte_en_tampon : public std::streambuf {
   public:
    explicit texte_en_tampon(std::string& texte) : texte_(texte) {}

   protected:
    std::streamsize xsputn(const char* octets, std::streamsize n) override;
    int_type overflow(int_type c) override;

   private:
    std::string& texte_;
  };

  void commande(int choix);
  // Returns: the integer of b, c or d, or nothing when the command must not run.
  std::optional<std::uint16_t> lire_entier();
  ens lire_autre(const char* invite);
  // Effects: reads a second set, which replaces the one kept.
  void lire_second(const char* invite);
  // Effects: reads a second set, echoes it under titre, and makes the
  // result of operation on the current set and it the current set.
  void combiner(const char* invite, const char* titre, ens (*operation)(const maillon*, const maillon*));
  // Effects: the current set becomes r, the previous one is released, and
  // its text is written again for the next screen.
  void remplacer(ens r);
  // Effects: the current set's text gains v, just inserted.
  void ajouter(std::uint16_t v);
  // Returns: whether the kept text is the current set's and shows v first.
  [[nodiscard]] bool montre_d_abord(std::uint16_t v) const;
  void ecrire(std::string_view texte);
  void ecrire_nombre(std::uint16_t n);
  void ecrire_verite(const char* message, bool v);

  std::istream& in_;
  std::ostream& out_;
  garde e_;
  garde autre_;
  std::uint32_t autres_lus_ = 0;
  // The text of e_ as aff writes it, kept from screen to screen while e_
  // keeps it; a_refaire_ says it must be written again.
  std::string texte_;
  bool a_refaire_ = true;
  // The number of nodes of e_ as card gives it (modulo 65,536), once k has
  // counted them, kept while the commands that change e_ tell by how much.
  std::optional<std::uint32_t> noeuds_;
  texte_en_tampon tampon_{texte_};
  std::ostream vers_texte_{&tampon_};
  // The last integer read by b, c or d in the run; a failed read reuses it.
  std::optional<std::int32_t> entier_;
};

// How a run of the dialogue ended.
enum class bilan {
  termine,            // after q or at the end of the input
  ecriture_en_echec,  // out could not be written
  memoire_epuisee,    // an allocation failed
};

// Runs the whole program: the first screen, then one step a choice; out is
// flushed at the end, whatever ended the run.
bilan executer(std::istream& in, std::ostream& out);
