#include "recycleur.h"

#include <cstddef>
#include <utility>

#include "ens_dch_trace.h"

#ifdef ENS_DCH_RECYCLAGE
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include "fil.h"
#include "verificateurs.h"

using recycleur::lot;
using recycleur::taille_segment;

static_assert(std::is_trivially_destructible_v<lot>, "a lot is given back with operator delete alone");

namespace {

constexpr std::uint32_t segments_max = 512;
// Each segment starts with the word that names its lot; the first one holds
// the lot next, then its nodes.
constexpr std::size_t entete = sizeof(lot*);
constexpr std::size_t debut_premier =
    (entete + sizeof(lot) + alignof(maillon) - 1) / alignof(maillon) * alignof(maillon);

constexpr std::uint32_t noeuds_du_segment(std::uint32_t s) noexcept {
  return static_cast<std::uint32_t>((taille_segment - (s == 0 ? debut_premier : entete)) / sizeof(maillon));
}

unsigned char* segment(lot* l, std::uint32_t s) noexcept {
  return reinterpret_cast<unsigned char*>(l) - entete + std::size_t{s} * taille_segment;
}

maillon* premier_noeud(lot* l, std::uint32_t s) noexcept {
  return reinterpret_cast<maillon*>(segment(l, s) + (s == 0 ? debut_premier : entete));
}

// What an orphaned lot's distants holds: the address of no node of a lot.
maillon marque_orphelin{};
maillon* orphelin() noexcept { return &marque_orphelin; }

// Held while an orphaned lot's count changes, and while a lot is orphaned.
pthread_mutex_t verrou_orphelins = PTHREAD_MUTEX_INITIALIZER;

// Returns: a lot of segments segments whose first octets bytes are used,
// for proprietaire (null: orphaned from the start), none of its nodes
// linked yet, all of them hidden from the checkers when surveille. Throws:
// std::bad_alloc.
lot* creer_lot(std::uint32_t segments, std::size_t octets, fil::etat* proprietaire, bool surveille) {
  // Enough to start a segment at an address that is a multiple of its size.
  void* const brut = ::operator new(octets + taille_segment - __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  const auto avance = (taille_segment - reinterpret_cast<std::uintptr_t>(brut) % taille_segment) % taille_segment;
  unsigned char* const debut = static_cast<unsigned char*>(brut) + avance;
  lot* const l = new (debut + entete) lot{};
  l->proprietaire.store(proprietaire, std::memory_order_relaxed);
  l->segments = segments;
  l->distants.store(proprietaire == nullptr ? orphelin() : nullptr, std::memory_order_relaxed);
  l->brut = brut;
  l->octets = octets;
  for (std::uint32_t s = 0; s < segments; ++s) new (segment(l, s)) lot*(l);
  if (surveille) {
    for (std::uint32_t s = 0; s < segments; ++s) {
      auto* const premier = reinterpret_cast<unsigned char*>(premier_noeud(l, s));
      const std::size_t fin = std::min<std::size_t>((s + 1) * std::size_t{taille_segment}, octets);
      verificateurs::interdire(premier,
                               (fin - static_cast<std::size_t>(premier - debut)) / sizeof(maillon) * sizeof(maillon));
    }
  }
  return l;
}

void detruire(lot* l, bool surveille) noexcept {
  void* const brut = l->brut;
  if (surveille) verificateurs::autoriser(segment(l, 0), l->octets);
  ::operator delete(brut);
}

// Effects: the nodes of l's next segment are on its libres, in the order of
// their addresses. Requires: l's libres is empty.
void entamer(lot& l, bool surveille) noexcept {
  const std::uint32_t s = l.entames++;
  maillon* const premier = premier_noeud(&l, s);
  const std::uint32_t nombre = noeuds_du_segment(s);
  if (surveille) verificateurs::autoriser(premier, nombre * sizeof(maillon));
  for (std::uint32_t i = 0; i + 1 < nombre; ++i) premier[i].suiv = &premier[i + 1];
  premier[nombre - 1].suiv = nullptr;
  l.libres = premier;
  if (surveille) verificateurs::interdire(premier, nombre * sizeof(maillon));
}

maillon* prendre(lot& l, bool surveille) noexcept {
  maillon* const n = l.libres;
  if (surveille) verificateurs::autoriser(n);
  l.libres = n->suiv;
  ++l.vivants;
  return n;
}

void lier(lot*& tete, lot* l) noexcept {
  l->precedent = nullptr;
  l->suivant = tete;
  if (tete != nullptr) tete->precedent = l;
  tete = l;
}

void delier(lot*& tete, lot* l) noexcept {
  (l->precedent != nullptr ? l->precedent->suivant : tete) = l->suivant;
  if (l->suivant != nullptr) l->suivant->precedent = l->precedent;
}

// Effects: l, full until now, is on the list of lots that give nodes, after
// the one they come from now, which keeps giving them.
void rouvrir(fil::etat& e, lot& l) noexcept {
  delier(e.pleins, &l);
  l.plein = false;
  if (e.courant == nullptr) {
    lier(e.courant, &l);
    return;
  }
  lier(e.courant->suivant, &l);
  l.precedent = e.courant;
}

// Effects: l, one of e's lots that gives nodes, goes back to the heap.
void abandonner(fil::etat& e, lot& l) noexcept {
  delier(e.courant, &l);
  e.segments -= l.segments;
  detruire(&l, e.surveillee);
}

// Effects: l, just emptied, is kept, or it or the lot kept before goes back
// to the heap: of two empty lots, the larger is kept, and only while the
// thread's other lots are as large, so that a thread that drops its large
// sets does not keep their room.
void vider(fil::etat& e, lot& l) noexcept {
  lot* const v = std::exchange(e.vacant, &l);
  if (v != nullptr && v != &l && v->vivants == 0) {
    lot* const rendu = v->segments <= l.segments ? v : &l;
    e.vacant = rendu == v ? &l : v;
    abandonner(e, *rendu);
  }
  lot* const tenu = e.vacant;
  if (tenu->segments > std::max<std::uint32_t>(1, e.segments - tenu->segments)) {
    e.vacant = nullptr;
    abandonner(e, *tenu);
  }
}

// Effects: l's thread, e, takes back n.
void rendre_au_lot(fil::etat& e, lot& l, maillon* n) noexcept {
  n->suiv = std::exchange(l.libres, n);
  if (e.surveillee) verificateurs::interdire(n);
  if (l.plein) rouvrir(e, l);
  if (--l.vivants == 0) vider(e, l);
}

// Effects: the nodes that other threads released into l are on its libres.
// Returns: whether there were any.
bool reprendre_distants(lot& l, bool surveille) noexcept {
  if (l.distants.load(std::memory_order_relaxed) == nullptr) return false;
  maillon* n = l.distants.exchange(nullptr, std::memory_order_acquire);
  while (n != nullptr) {
    if (surveille) verificateurs::autoriser(n);
    maillon* const suivant = std::exchange(n->suiv, l.libres);
    l.libres = n;
    --l.vivants;
    if (surveille) verificateurs::interdire(n);
    n = suivant;
  }
  return true;
}

// Requires: e gives nodes from no lot. Effects: the thread's full lots into
// which other threads released nodes give nodes again; of those that are
// empty, the largest is kept.
void recueillir(fil::etat& e) noexcept {
  for (lot* l = e.pleins; l != nullptr;) {
    lot* const suivant = l->suivant;
    if (reprendre_distants(*l, e.surveillee)) rouvrir(e, *l);
    l = suivant;
  }
  e.vacant = nullptr;
  for (lot* l = e.courant; l != nullptr;) {
    lot* const suivant = l->suivant;
    if (l->vivants == 0) vider(e, *l);
    l = suivant;
  }
}

// Effects: the thread gives nodes from a new lot, as large as all its lots
// together, within bounds. Throws: std::bad_alloc.
void agrandir(fil::etat& e) {
  const std::uint32_t segments = std::clamp<std::uint32_t>(e.segments, 1, segments_max);
  lier(e.courant, creer_lot(segments, std::size_t{segments} * taille_segment, &e, e.surveillee));
  e.segments += segments;
}

// Returns: the one node of a lot of its own, which its release gives back.
maillon* seul() {
  const bool surveille = verificateurs::presents();
  lot* const l = creer_lot(1, debut_premier + sizeof(maillon), nullptr, surveille);
  l->entames = 1;
  l->vivants = 1;
  maillon* const n = premier_noeud(l, 0);
  if (surveille) verificateurs::autoriser(n);
  return n;
}

// Effects: n goes back to l, a lot whose thread has ended; the last node
// released gives the lot back.
void liberer_orphelin(lot& l, maillon* n, bool surveille) noexcept {
  if (surveille) verificateurs::interdire(n);
  (void)pthread_mutex_lock(&verrou_orphelins);
  const bool dernier = --l.vivants == 0;
  (void)pthread_mutex_unlock(&verrou_orphelins);
  if (dernier) detruire(&l, surveille);
}

// Effects: n goes back to l, a lot of another thread.
void confier(lot& l, maillon* n) noexcept {
  const bool surveille = verificateurs::presents();
  maillon* tete = l.distants.load(std::memory_order_relaxed);
  for (;;) {
    if (tete == orphelin()) {
      liberer_orphelin(l, n, surveille);
      return;
    }
    n->suiv = tete;
    if (surveille) verificateurs::interdire(n);
    if (l.distants.compare_exchange_weak(tete, n, std::memory_order_release, std::memory_order_relaxed)) return;
    if (surveille) verificateurs::autoriser(n);
  }
}

// Effects: l, a lot of a thread that ends, goes back to the heap if it is
// empty, or else is left to its nodes.
void orpheliner(lot& l, bool surveille) noexcept {
  (void)pthread_mutex_lock(&verrou_orphelins);
  for (maillon* n = l.distants.exchange(orphelin(), std::memory_order_acq_rel); n != nullptr;) {
    if (surveille) verificateurs::autoriser(n);
    maillon* const suivant = n->suiv;
    if (surveille) verificateurs::interdire(n);
    --l.vivants;
    n = suivant;
  }
  const bool vide = l.vivants == 0;
  if (!vide) l.proprietaire.store(nullptr, std::memory_order_relaxed);
  (void)pthread_mutex_unlock(&verrou_orphelins);
  if (vide) detruire(&l, surveille);
}

void orpheliner_tous(lot* l, bool surveille) noexcept {
  while (l != nullptr) orpheliner(*std::exchange(l, l->suivant), surveille);
}

// Effects: opens the thread's lots, once, if its end will give them back.
// Unopened, every node is a lot of its own.
void ouvrir(fil::etat& e) noexcept {
  e.essaye = true;
  e.surveillee = verificateurs::presents();
  e.ouvert = fil::inscrire();
}

}  // namespace

maillon* recycleur::allouer_ailleurs() {
  fil::etat& e = fil::du_fil;
  if (!e.essaye) ouvrir(e);
  if (!e.ouvert) return seul();
  for (;;) {
    lot* const l = e.courant;
    if (l == nullptr) {
      recueillir(e);
      if (e.courant == nullptr) agrandir(e);
    } else if (l->libres != nullptr) {
      return prendre(*l, e.surveillee);
    } else if (l->entames < l->segments) {
      entamer(*l, e.surveillee);
    } else {
      delier(e.courant, l);
      l->plein = true;
      lier(e.pleins, l);
    }
  }
}

void recycleur::liberer_ailleurs(maillon* n) noexcept {
  fil::etat& e = fil::du_fil;
  lot* const l = lot_de(n);
  if (l->proprietaire.load(std::memory_order_relaxed) == &e) {
    rendre_au_lot(e, *l, n);
  } else {
    confier(*l, n);
  }
}

void recycleur::rendre_lots(fil::etat& e) noexcept {
  e.essaye = true;
  e.ouvert = false;
  orpheliner_tous(std::exchange(e.courant, nullptr), e.surveillee);
  orpheliner_tous(std::exchange(e.pleins, nullptr), e.surveillee);
  e.vacant = nullptr;
  e.segments = 0;
}

namespace {

// A scattered ring goes back to the pile in the order of its nodes'
// addresses, so that the next rings built from it are walked in that order,
// which the processor's prefetching follows: reused as they come, the nodes
// of a long session end up in no useful order, and every walk waits on
// memory. The first nodes of a ring go back as they come and tell whether
// it is scattered; past them, a node's place is its distance from the first
// one left, in slots of 8 bytes, within a window around it, and nodes
// outside the window go back first.
constexpr std::size_t echantillon = 256;               // shorter rings go back as they come
constexpr std::size_t saut = 4096;                     // bytes between neighbours that prefetching no longer follows
constexpr std::size_t fenetre = std::size_t{1} << 16;  // slots
constexpr std::size_t octets_par_case = alignof(maillon);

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
  fil::bloc* const tas = sauts > echantillon / 8 && fil::du_fil.ouvert ? fil::tas() : nullptr;
  if (tas != nullptr) {
    liberer_dans_l_ordre(n, s, tas->presents);
  } else {
    liberer_jusqu_a(n, s);
  }
}
#else
#include "anneau.h"

using ens_dch::trace::champ;
using ens_dch::trace::tracer;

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

void recycleur::rendre_lots(fil::etat& /*e*/) noexcept {}

void recycleur::liberer_anneau(ens s ENS_DCH_APPELANT_DEF) noexcept {
  ENS_DCH_CADRE_APPELE(liberer_anneau);
  anneau::parcourir(s, [](maillon* n) {
    ENS_DCH_CADRE(liberer_anneau);
    liberer(n);
  });
}
#endif
