// The current set, with its text as aff writes it kept from screen to screen
// and its count once counted: a long set costs a screen no walk while it
// stays as it was or only grows. The set changes only through here, so that
// neither can be left stale:
//   when a_jour_, texte_ is what aff writes of the set;
//   when noeuds_ is set, it is what card gives of the set, modulo 65,536.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "ens_dch.h"

class ensemble_courant {
 public:
  ensemble_courant() = default;
  ensemble_courant(const ensemble_courant&) = delete;
  ensemble_courant& operator=(const ensemble_courant&) = delete;

  [[nodiscard]] ens tete() const noexcept { return e_.s; }

  // Effects: the set becomes r, which is taken over; the one before is released.
  void remplacer(ens r) noexcept;
  // Effects: inserts v as ins does. Throws: std::bad_alloc, the set unchanged.
  void inserer(std::uint16_t v);
  // Effects: removes v as supp does.
  void supprimer(std::uint16_t v) noexcept;

  // Returns: what card gives of the set.
  std::uint16_t cardinal() noexcept;
  // Returns: what aff writes of the set. Throws: std::bad_alloc.
  std::string_view texte();

 private:
  // An output that appends to a string.
  class vers_chaine : public std::streambuf {
   public:
    explicit vers_chaine(std::string& texte) : texte_(texte) {}

   protected:
    std::streamsize xsputn(const char* octets, std::streamsize n) override;
    int_type overflow(int_type c) override;

   private:
    std::string& texte_;
  };

  // Effects: the text gains v, just inserted: the new head, shown last.
  void ajouter(std::uint16_t v);

  garde e_;  // as the dialogue's second set: taken over without a walk
  std::string texte_;
  bool a_jour_ = false;
  std::optional<std::uint32_t> noeuds_;
  vers_chaine tampon_{texte_};
  std::ostream vers_texte_{&tampon_};
};
