/*
 * Keeps one malloc block that a failing new frees before it throws std::bad_alloc.
 */
#include "secours.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {

void* secours = nullptr;

void ceder_secours() {
  rendre_secours();
  throw std::bad_alloc();
}

}  // namespace

bool garder_secours(std::size_t taille) {
  secours = std::malloc(taille);
  if (secours == nullptr) return false;
  std::set_new_handler(ceder_secours);
  return true;
}

void rendre_secours() noexcept {
  std::set_new_handler(nullptr);
  // The exchange leaves null, so a second call frees nothing.
  std::free(std::exchange(secours, nullptr));
}
