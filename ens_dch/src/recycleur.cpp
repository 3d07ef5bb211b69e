#include "recycleur.h"

#include <cstddef>
#include <utility>

#include "ens_dch_trace.h"

using ens_dch::trace::champ;
using ens_dch::trace::tracer;

#ifdef ENS_DCH_RECYCLAGE
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "fil.h"
#include "verificateurs.h"

namespace {

constexpr std::size_t borne_pile = 4096;

// Effects: opens the thread's pile, once, if its end will empty it. An
// emptied pile stays closed, so that rings released after it (by owners of
// static or thread storage destroyed later) go straight to the heap.
void ouvrir(fil::etat& e) noexcept {
  e.pile_essayee = true;
  e.surveillee = verificateurs::presents();
  if (fil::inscrire()) e.place = borne_pile;
}

// Out of line, so that the common path saves no registers.
[[gnu::noinline]] maillon* allouer_au_tas() {
  fil::etat& e = fil::du_fil;
  if (!e.pile_essayee) ouvrir(e);
  return new maillon;
}

// The same steps with the checkers told, out of line, so that the common path
// sets up no frame for their requests.
[[gnu::noinline]] maillon* reprendre_surveille(fil::etat& r) noexcept {
  maillon* const n = r.pile;
  verificateurs::autoriser(n);
  ++r.place;
  r.pile = n->suiv;
  return n;
}

[[gnu::noinline]] void garder_surveille(fil::etat& r, maillon* n) noexcept {
  --r.place;
  n->suiv = std::exchange(r.pile, n);
  verificateurs::interdire(n);
}

// Returns: a node from the pile, or else from the heap.
maillon* sortir() {
  fil::etat& r = fil::du_fil;
  maillon* const n = r.pile;
  if (n == nullptr) return allouer_au_tas();
  if (r.surveillee) return reprendre_surveille(r);
  ++r.place;
  r.pile = n->suiv;
  return n;
}

// Effects: n goes on the pile, or else back to the heap.
void ranger(maillon* n) noexcept {
  fil::etat& r = fil::du_fil;
  if (r.place == 0) {
    delete n;
    return;
  }
  if (r.surveillee) {
    garder_surveille(r, n);
    return;
  }
  --r.place;
  n->suiv = std::exchange(r.pile, n);
}

}  // namespace

maillon* recycleur::allouer(ENS_DCH_APPELANT_SEUL_DEF) {
  ENS_DCH_CADRE_APPELE(allouer);
  maillon* const n = sortir();
  tracer(n, champ::cree, 0, 0);
  return n;
}

void recycleur::liberer(maillon* n ENS_DCH_APPELANT_DEF) noexcept {
  ENS_DCH_CADRE_APPELE(liberer);
  tracer(n, champ::libere, 0, 0);
  ranger(n);
}

namespace {

// A scattered ring goes back to the pile in the order of its nodes'
// addresses, so that the next rings built from it are walked in that order,
// which the processor's prefetching follows: reused as they come, the nodes
// of a long session end up in no useful order, and every walk waits on
// memory. The first nodes of a ring go back as they come and tell whether
// it is scattered; past them, a node's place is its distance from the first
// one left, in slots of 16 bytes, within a window around it, and nodes
// outside the window go back first.
constexpr std::size_t echantillon = 256;               // shorter rings go back as they come
constexpr std::size_t saut = 4096;                     // bytes between neighbours that prefetching no longer follows
constexpr std::size_t fenetre = std::size_t{1} << 16;  // slots
constexpr std::size_t octets_par_case = 16;

bool loin(const maillon* a, const maillon* b) noexcept {
  const std::uintptr_t ecart = reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a);
  return ecart + saut > 2 * saut;
}

// Effects: releases the nodes from n on along suiv, up to fin, excluded.
void liberer_jusqu_a(maillon* n, const maillon* fin ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(liberer_jusqu_a);
  while (n != fin) recycleur::liberer(std::exchange(n, ENS_DCH_LIRE(n, suiv)));
}

// Effects: releases the nodes from n on along suiv, up to fin, excluded,
// those in the window by address; presents marks the window's slots and is
// left clear.
void liberer_dans_l_ordre(maillon* n, const maillon* fin,
                          std::span<std::uint64_t, fenetre / 64> presents ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(liberer_dans_l_ordre);
  const auto base = reinterpret_cast<std::uintptr_t>(n) - fenetre / 2 * octets_par_case;
  // The words of presents that the nodes fall in: the only ones to read.
  std::size_t premier = presents.size();
  std::size_t dernier = 0;
  while (n != fin) {
    maillon* const m = std::exchange(n, ENS_DCH_LIRE(n, suiv));
    const std::uintptr_t ecart = reinterpret_cast<std::uintptr_t>(m) - base;
    if (ecart % octets_par_case != 0 || ecart / octets_par_case >= fenetre) {
      recycleur::liberer(m);
      continue;
    }
    const std::size_t c = ecart / octets_par_case;
    presents[c / 64] |= std::uint64_t{1} << (c % 64);
    premier = std::min(premier, c / 64);
    dernier = std::max(dernier, c / 64);
  }
  for (std::size_t i = premier; i <= dernier; ++i) {
    for (std::uint64_t mot = std::exchange(presents[i], 0); mot != 0; mot &= mot - 1) {
      const auto c = i * 64 + static_cast<std::size_t>(std::countr_zero(mot));
      // The very address of a node walked above, converted back.
      recycleur::liberer(reinterpret_cast<maillon*>(base + c * octets_par_case));  // NOLINT(performance-no-int-to-ptr)
    }
  }
}

}  // namespace

void recycleur::liberer_anneau(ens s ENS_DCH_APPELANT_DEF) noexcept {
  ENS_DCH_CADRE_APPELE(liberer_anneau);
  if (s == nullptr) return;
  std::size_t vus = 0;
  std::size_t sauts = 0;
  maillon* n = s;
  do {
    maillon* const m = std::exchange(n, ENS_DCH_LIRE(n, suiv));
    sauts += loin(m, n) ? 1 : 0;
    recycleur::liberer(m);
  } while (n != s && ++vus < echantillon);
  // Without the window, a scattered ring goes back as it comes too.
  fil::bloc* const tas = sauts > echantillon / 8 && fil::du_fil.place > 0 ? fil::tas() : nullptr;
  if (tas != nullptr) {
    liberer_dans_l_ordre(n, s, tas->presents);
  } else {
    liberer_jusqu_a(n, s);
  }
}
#else
#include "anneau.h"

maillon* recycleur::allouer(ENS_DCH_APPELANT_SEUL_DEF) {
  ENS_DCH_CADRE_APPELE(allouer);
  auto* const n = new maillon;
  tracer(n, champ::cree, 0, 0);
  return n;
}

void recycleur::liberer(maillon* n ENS_DCH_APPELANT_DEF) noexcept {
  ENS_DCH_CADRE_APPELE(liberer);
  tracer(n, champ::libere, 0, 0);
  delete n;
}

void recycleur::liberer_anneau(ens s ENS_DCH_APPELANT_DEF) noexcept {
  ENS_DCH_CADRE_APPELE(liberer_anneau);
  anneau::parcourir(s, [](maillon* n) {
    ENS_DCH_CADRE(liberer_anneau);
    liberer(n);
  });
}
#endif
