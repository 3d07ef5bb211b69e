#include "recycleur.h"

#include <cstddef>
#include <utility>

#ifdef ENS_DCH_RECYCLAGE
#include <pthread.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

// Each thread's pile of released nodes has no destructor, which the C
// library would have to allocate for at the thread's first call, and abort
// when it cannot. A key's destructor empties it when its thread ends, and an
// exit handler in the thread that ends the program, whose keys never run.
// Either may fail to be set, softly: that thread, or every thread, then
// keeps no pile. An emptied pile stays closed, so that rings released after
// it (by owners of static or thread storage destroyed later) go straight to
// the heap.
constexpr std::size_t borne_pile = 4096;

struct pile_de_noeuds {
  maillon* pile;      // linked through suiv
  std::size_t place;  // how many more nodes it takes; 0 while closed
  bool essayee;       // whether opening it was tried: it is opened once
};

thread_local pile_de_noeuds liberes{};  // constant, so nothing runs for it at thread start or exit

pthread_key_t cle;
// The first thread that opens its pile makes the key and registers the
// exit handler, under a plain lock: race checkers take the unlocked first
// read of a static's guard for a race.
pthread_mutex_t verrou_cle = PTHREAD_MUTEX_INITIALIZER;
bool cle_essayee = false;  // both under verrou_cle
bool cle_posee = false;

void fermer(void* r) noexcept {
  pile_de_noeuds& f = *static_cast<pile_de_noeuds*>(r);
  f.place = 0;
  f.essayee = true;
  while (f.pile != nullptr) delete std::exchange(f.pile, f.pile->suiv);
}

// Run at exit, or when the library is unloaded: then no thread may run the
// key's destructor any more, and the other threads' piles are left.
void fermer_a_la_sortie() noexcept {
  fermer(&liberes);
  (void)pthread_mutex_lock(&verrou_cle);
  if (cle_posee) (void)pthread_key_delete(cle);
  cle_posee = false;
  (void)pthread_mutex_unlock(&verrou_cle);
}

// Effects: makes the key and registers the exit handler, both or neither.
// Returns: whether they are.
bool poser_cle() {
  if (pthread_key_create(&cle, fermer) != 0) return false;
  if (std::atexit(fermer_a_la_sortie) == 0) return true;
  (void)pthread_key_delete(cle);
  return false;
}

// Returns: whether piles will be emptied at thread and program exit.
bool cle_prete() {
  (void)pthread_mutex_lock(&verrou_cle);
  if (!cle_essayee) {
    cle_essayee = true;
    cle_posee = poser_cle();
  }
  const bool prete = cle_posee;
  (void)pthread_mutex_unlock(&verrou_cle);
  return prete;
}

void ouvrir(pile_de_noeuds& r) noexcept {
  r.essayee = true;
  if (cle_prete() && pthread_setspecific(cle, &r) == 0) r.place = borne_pile;
}

maillon* allouer_au_tas() {
  if (!liberes.essayee) ouvrir(liberes);
  return new maillon;
}

}  // namespace

maillon* recycleur::allouer() {
  pile_de_noeuds& r = liberes;
  if (r.pile == nullptr) return allouer_au_tas();
  ++r.place;
  return std::exchange(r.pile, r.pile->suiv);
}

void recycleur::liberer(maillon* n) noexcept {
  pile_de_noeuds& r = liberes;
  if (r.place == 0) {
    delete n;
    return;
  }
  --r.place;
  n->suiv = std::exchange(r.pile, n);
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

// The slots of the ring being released; clear between calls.
thread_local std::array<std::uint64_t, fenetre / 64> presents{};

bool loin(const maillon* a, const maillon* b) noexcept {
  const std::uintptr_t ecart = reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a);
  return ecart + saut > 2 * saut;
}

// Effects: releases the nodes from n on along suiv, up to fin, excluded.
void liberer_jusqu_a(maillon* n, const maillon* fin) noexcept {
  while (n != fin) recycleur::liberer(std::exchange(n, n->suiv));
}

// Effects: releases the nodes from n on along suiv, up to fin, excluded,
// those in the window by address.
void liberer_dans_l_ordre(maillon* n, const maillon* fin) noexcept {
  const auto base = reinterpret_cast<std::uintptr_t>(n) - fenetre / 2 * octets_par_case;
  // The words of presents that the nodes fall in: the only ones to read.
  std::size_t premier = presents.size();
  std::size_t dernier = 0;
  while (n != fin) {
    maillon* const m = std::exchange(n, n->suiv);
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

void recycleur::liberer_anneau(ens s) noexcept {
  if (s == nullptr) return;
  std::size_t vus = 0;
  std::size_t sauts = 0;
  maillon* n = s;
  do {
    maillon* const m = std::exchange(n, n->suiv);
    sauts += loin(m, n) ? 1 : 0;
    recycleur::liberer(m);
  } while (n != s && ++vus < echantillon);
  if (sauts > echantillon / 8 && liberes.place > 0) {
    liberer_dans_l_ordre(n, s);
  } else {
    liberer_jusqu_a(n, s);
  }
}
#else
#include "anneau.h"

maillon* recycleur::allouer() { return new maillon; }

void recycleur::liberer(maillon* n) noexcept { delete n; }

void recycleur::liberer_anneau(ens s) noexcept {
  anneau::parcourir(s, [](maillon* n) { liberer(n); });
}
#endif
