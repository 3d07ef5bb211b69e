/*
 * Holds one malloc block in reserve; the first failed new frees it and throws bad_alloc, leaving
 * later failures without a handler.
 */
#include "fonds.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {

void* fonds = nullptr;

void rendre_fonds() {
  liberer_fonds();
  throw std::bad_alloc();
}

}  // namespace

bool reserver(std::size_t taille) {
  fonds = std::malloc(taille);
  if (fonds == nullptr) return false;
  std::set_new_handler(rendre_fonds);
  return true;
}

void liberer_fonds() noexcept {
  std::set_new_handler(nullptr);
  std::free(std::exchange(fonds, nullptr));
}
