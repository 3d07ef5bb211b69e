// The current set, with its text as aff writes it kept from screen to screen
// and its count once counted: a long set costs a screen no walk while it
// stays as it was or only grows. After c, e, f, g and j the text is derived
// from the set's before, and from the second set, as the operation moves
// their values, rather than written again from the new ring; a build that
// traces the walks writes it again, as aff walks. The set changes only
// through here, so that neither can be left stale:
//   when a_jour_, texte_ is what aff writes of the set, and valeurs_ its
//   values in display order (but in a traced build, which keeps none);
//   when noeuds_ is set, it is what card gives of the set, modulo 65,536.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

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

  // Effects: the set becomes r, which is taken over: what unio, inter or
  // diff gave of the set and b, or comp of the set.
  // Throws: std::bad_alloc, the set then r, its text to be written again.
  void unir(ens r, const maillon* b);
  void intersecter(ens r, const maillon* b);
  void soustraire(ens r, const maillon* b);
  void completer(ens r);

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
  // Effects: the text loses the node that supp took, the one shown at
  // place i, and turns as the ring did.
  void retirer(std::size_t i) noexcept;
  // Effects: the set becomes r; when the text was known, deriver makes the
  // new one into valeurs_bis_ and texte_bis_, which then replace it.
  template <class F>
  void prendre(ens r, F deriver);
  // Returns: whether texte_bis_ and valeurs_bis_ hold what diff gives of the
  // set shown as valeurs and texte and of the values of b in forward order.
  bool deriver_difference(const std::vector<std::uint16_t>& valeurs, std::string_view texte,
                          const std::vector<std::uint16_t>& b);
  // Effects: marks the values of b; so does demarquer to clear them.
  void marquer(const std::vector<std::uint16_t>& b);
  void demarquer(const std::vector<std::uint16_t>& b) noexcept;
  [[nodiscard]] bool marque(std::uint16_t v) const noexcept { return ((marques_[v / 64] >> (v % 64)) & 1U) != 0; }

  garde e_;  // as the dialogue's second set: taken over without a walk
  std::string texte_;
  std::vector<std::uint16_t> valeurs_;
  // Reused from one command to the next, so that a command allocates nothing.
  std::string texte_bis_;
  std::vector<std::uint16_t> valeurs_bis_;
  std::vector<std::uint16_t> autres_;   // the second set's values, or r's
  std::vector<std::uint64_t> marques_;  // a bit for each of the 65,536 values
  struct candidat {
    std::uint16_t val;
    std::uint32_t place;  // in valeurs
    bool pris;
  };
  std::vector<candidat> candidats_;
  std::vector<bool> retires_;
  bool a_jour_ = false;
  std::optional<std::uint32_t> noeuds_;
  vers_chaine tampon_{texte_};
  std::ostream vers_texte_{&tampon_};
};
