#include <cstddef>
#include <utility>

#include "anneau.h"
#include "ens_dch.h"

using namespace anneau;

namespace {

#ifdef ENS_DCH_RESERVE
// Released nodes wait in a bounded per-thread reserve for reuse: every
// command of a session builds and drops rings of up to fifty nodes, and a
// trip through the heap costs as much as all the rest of its work. What the
// reserve holds goes back to the heap when the thread ends.
class reserve {
 public:
  reserve() = default;
  reserve(const reserve&) = delete;
  reserve& operator=(const reserve&) = delete;
  ~reserve() {
    while (pile_ != nullptr) delete std::exchange(pile_, pile_->suiv);
  }

  maillon* prendre() {
    if (pile_ == nullptr) return new maillon;
    --taille_;
    return std::exchange(pile_, pile_->suiv);
  }

  void rendre(maillon* n) noexcept {
    if (taille_ == borne) {
      delete n;
      return;
    }
    n->suiv = std::exchange(pile_, n);
    ++taille_;
  }

 private:
  static constexpr std::size_t borne = 4096;
  maillon* pile_ = nullptr;  // linked through suiv
  std::size_t taille_ = 0;
};

thread_local reserve liberes;

maillon* allouer() { return liberes.prendre(); }
void liberer(maillon* n) noexcept { liberes.rendre(n); }
#else
maillon* allouer() { return new maillon; }
void liberer(maillon* n) noexcept { delete n; }
#endif

// Returns: a new one-node ring holding v. Throws std::bad_alloc.
maillon* nouveau(std::uint16_t v) {
  maillon* n = allouer();
  *n = {n, v, n};
  return n;
}

}  // namespace

ens ensnouv() noexcept { return nullptr; }

ens ins(ens s, std::uint16_t v) {
  maillon* n = nouveau(v);
  if (s != nullptr) lier_avant(n, s);
  return n;
}

ens sing(std::uint16_t v) { return ins(ensnouv(), v); }

ens supp(ens s, std::uint16_t v) noexcept {
  maillon* r = chercher(s, v);
  if (r == nullptr) return s;
  // The successor becomes the head even when r was not the head.
  maillon* q = r->suiv == r ? nullptr : r->suiv;
  delier(r);
  liberer(r);
  return q;
}

bool app(const maillon* s, std::uint16_t v) noexcept { return chercher(s, v) != nullptr; }

ens ref() {
  garde r;
  for (std::uint16_t v = 1; v <= 50; ++v) r.s = ins(r.s, v);
  return r.lacher();
}

std::uint16_t card(const maillon* s) noexcept {
  std::uint32_t n = 0;
  parcourir(s, [&n](const maillon*) { ++n; });
  return static_cast<std::uint16_t>(n);
}

bool vide(const maillon* s) noexcept { return s == nullptr; }

void detr(ens s) noexcept {
  parcourir(s, [](maillon* n) { liberer(n); });
}

bool valide(const maillon* s) noexcept {
  if (s == nullptr) return true;
  // The local links alone make suiv injective, so both walks terminate at s.
  std::size_t avant = 0;
  for (const maillon* n = s;;) {
    if (n->suiv->prec != n || n->prec->suiv != n) return false;
    ++avant;
    n = n->suiv;
    if (n == s) break;
  }
  std::size_t arriere = 0;
  for (const maillon* n = s;;) {
    ++arriere;
    n = n->prec;
    if (n == s) break;
  }
  return avant == arriere;
}
