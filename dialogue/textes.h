// A set's text as aff writes it, kept with the same values' text in the
// reverse order and the values themselves: unio, diff and comp show their
// first set in the reverse order, and supp turns the ring, so that each of
// their results is made of a few runs of bytes already written rather than
// of every value formatted again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ens_dch.h"

// What the algebra reads of a set's texts.
struct vue_textes {
  std::span<const std::uint16_t> valeurs;  // in display order
  std::string_view montre;                 // as aff writes it
  std::string_view envers;                 // each value and its space, from the head to the first shown
};

// The texts of the reference set, 1 to 50, made at compile time.
extern const vue_textes textes_reference;

class textes {
 public:
  // Returns: what aff writes of the set.
  [[nodiscard]] std::string_view montre() const noexcept { return montre_; }
  // Returns: the set's values in display order.
  [[nodiscard]] const std::vector<std::uint16_t>& valeurs() const noexcept { return valeurs_; }
  [[nodiscard]] vue_textes vue() const noexcept { return {valeurs_, montre_, envers()}; }

  // Effects: the text of s, walked. Throws: std::bad_alloc.
  void ecrire(const maillon* s);
  // Effects: v is shown last, as ins makes it the head. Throws: std::bad_alloc.
  void ajouter(std::uint16_t v);
  // Effects: as supp of v turns the ring: the last value shown that is v
  // goes, and what was shown after it comes first.
  // Returns: false, nothing changed, when no value shown is v.
  bool retirer(std::uint16_t v) noexcept;

  // Effects: the text of what unio gives of the set a shows and of a second
  // set whose values that a lacks are ajouts, in the order shown.
  // Throws: std::bad_alloc. The same for the others.
  void unir(const vue_textes& a, std::span<const std::uint16_t> ajouts);
  // Effects: the text of what inter gives of a and a second set, whose
  // values are the bits set in marques (a bit for each of the 65,536).
  void intersecter(const vue_textes& a, std::span<const std::uint64_t> marques);
  // Effects: the text of what diff leaves of a copy of a: the values at the
  // places retires (in display order, increasing) gone, and the one at
  // place tete, which is not among them, the head.
  void soustraire(const vue_textes& a, std::span<const std::uint32_t> retires, std::size_t tete);

  void swap(textes& autre) noexcept;

 private:
  // The text in the reverse order: each value with its space, from the
  // head to the first shown, with room before it so that ajouter adds in
  // front of it without moving it.
  [[nodiscard]] std::string_view envers() const noexcept { return std::string_view(envers_).substr(debut_envers_); }
  // Effects: empties both texts, with room for n values.
  void preparer(std::size_t n);
  // Effects: keeps room in the drafts for retirer, which allocates nothing.
  void reserver();

  std::string montre_ = "[ ]\n";
  std::string envers_;
  std::size_t debut_envers_ = 0;
  std::vector<std::uint16_t> valeurs_;
  // What retirer makes, before it takes the place of the above.
  std::string brouillon_montre_;
  std::string brouillon_envers_;
  std::vector<std::uint16_t> brouillon_valeurs_;
  std::vector<std::pair<std::size_t, std::size_t>> trous_;  // soustraire's, kept from one call to the next
};

// The text of v as aff writes it: its digits and a space.
[[nodiscard]] constexpr std::size_t longueur(std::uint16_t v) noexcept {
  return std::size_t{2} + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000);
}
