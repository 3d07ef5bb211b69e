// The current set, with its text as aff writes it kept from screen to screen
// and its count once counted: a long set costs a screen no walk while it
// stays as it was or only grows. From a set of seuil nodes on, the text
// after c, e, f, g and j is derived from the set's before, and from the
// second set, as the operation moves their values, rather than written
// again from the new ring; a shorter set costs less written again than
// the derivation's tables, and a build that traces the walks writes it
// again, as aff walks. The set changes only through here, so that neither
// can be left stale:
//   when a_jour_, textes_ if derive_, else texte_, holds what aff writes of
//   the set;
//   when noeuds_ is set, it is what card gives of the set, modulo 65,536.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "ens_dch.h"
#include "textes.h"

class ensemble_courant {
 public:
  // The size from which the dialogue's current set derives its text.
  static constexpr std::size_t seuil_par_defaut = 128;

  explicit ensemble_courant(std::size_t seuil = seuil_par_defaut) noexcept : seuil_(seuil) {}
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

  // An operation that makes its result of the set's own ring, as unio_sur,
  // inter_sur and diff_sur do.
  using sur_place = ens (*)(ens, const maillon*);
  // Effects: the set becomes operation(set, b), with its text as above.
  // Throws: std::bad_alloc, the set unchanged, or as above.
  void unir(sur_place operation, const maillon* b);
  void intersecter(sur_place operation, const maillon* b);
  void soustraire(sur_place operation, const maillon* b);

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

  // Effects: the set becomes r, or what operation makes of it and b; when
  // the text was known, deriver makes the new one into textes_bis_, which
  // then takes its place.
  template <class F>
  void prendre(ens r, F deriver);
  template <class F>
  void prendre(sur_place operation, const maillon* b, F deriver);
  // Effects: as prendre, once the set is the new one.
  template <class F>
  void deriver_si(bool connu, F deriver);
  // Returns: what makes the text after unio, inter or diff of the set and b.
  auto derivation_union(const maillon* b);
  auto derivation_intersection(const maillon* b);
  auto derivation_difference(const maillon* b);
  // Effects: into textes_bis_, what diff gives of a and of the values of b
  // in forward order.
  void deriver_difference(const vue_textes& a, const std::vector<std::uint16_t>& b);
  // Effects: takes, among candidats_, the node that supp of v takes from the
  // head at place tete on. Returns: its place, or nothing when none holds v.
  std::optional<std::uint32_t> prendre_candidat(std::uint16_t v, std::size_t tete) noexcept;
  // Effects: marks the values of b; so does demarquer to clear them.
  void marquer(const std::vector<std::uint16_t>& b);
  void demarquer(const std::vector<std::uint16_t>& b) noexcept;
  [[nodiscard]] bool marque(std::uint16_t v) const noexcept { return ((marques_[v / 64] >> (v % 64)) & 1U) != 0; }

  // Returns: whether the set has seuil_ nodes or more, in a build that
  // derives.
  [[nodiscard]] bool a_deriver() const noexcept;

  garde e_;  // as the dialogue's second set: taken over without a walk
  std::size_t seuil_;
  textes textes_;
  std::string texte_;  // which aff writes
  bool a_jour_ = false;
  bool derive_ = false;  // the text is textes_'s
  std::optional<std::uint32_t> noeuds_;
  // Reused from one command to the next, so that a command rarely allocates.
  textes textes_bis_;
  std::vector<std::uint16_t> autres_;   // the second set's values, or those r adds
  std::vector<std::uint64_t> marques_;  // a bit for each of the 65,536 values
  struct candidat {
    std::uint16_t val;
    std::uint32_t place;  // in the order shown
    bool pris;
  };
  std::vector<candidat> candidats_;
  std::vector<bool> pris_;
  std::vector<std::uint32_t> retires_;
  vers_chaine tampon_{texte_};
  std::ostream vers_texte_{&tampon_};
};
