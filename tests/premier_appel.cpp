// A thread's first call into the library with the n-th allocation from its
// start failing, once or from then on; the case and n come on standard
// input as "CAS une|toujours N". Writes "leve" when the call threw
// std::bad_alloc, "ok" when it did not, then "atteint" or "non_atteint" for
// whether the n-th allocation was reached. Ends with status 2 when the
// library is not usable afterwards; it must never abort.
#include <pthread.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <thread>

#include "echec_malloc.h"
#include "ens_dch.h"

namespace {

struct bilan {
  bool leve = false;
  bool atteint = false;
};

// Effects: makes the library's first calls on this thread, the n-th
// allocation failing. Returns: what happened.
bilan premier_appel(long n, bool toujours) {
  bilan b;
  echec_malloc_armer(n, toujours);
  try {
    garde s(sing(1));
    s.s = ins(s.s, 2);
    detr(ref());
  } catch (const std::bad_alloc&) {
    b.leve = true;
  }
  b.atteint = echec_malloc_appels() > n;
  echec_malloc_desarmer();
  return b;
}

// Returns: whether the library works on this thread as it should.
bool utilisable() {
  garde s(ref());
  s.s = supp(s.s, 50);
  s.s = ins(s.s, 70);
  return valide(s.s) && card(s.s) == 50 && app(s.s, 70) && !app(s.s, 50);
}

void on_sort() {}

}  // namespace

int main() {
  std::string cas;
  std::string mode;
  long n = 0;
  if (!(std::cin >> cas >> mode >> n)) return 3;
  const bool toujours = mode == "toujours";
  if (cas == "cles_prises") {
    // The library's key then lies beyond the C library's first block of
    // keys, and setting it on a thread allocates.
    std::array<pthread_key_t, 40> cles{};
    for (pthread_key_t& c : cles) {
      if (pthread_key_create(&c, nullptr) != 0) return 3;
    }
  } else if (cas == "sorties_prises") {
    // Handlers up to the first that took a new block of the C library's,
    // then as many as fill it (32 a block): the library's exit handler then
    // needs one more block.
    for (bool nouveau_bloc = false; !nouveau_bloc;) {
      const long avant = echec_malloc_appels();
      if (std::atexit(on_sort) != 0) return 3;
      nouveau_bloc = echec_malloc_appels() != avant;
    }
    for (int i = 1; i < 32; ++i) {
      if (std::atexit(on_sort) != 0) return 3;
    }
  } else if (cas != "principal" && cas != "fil") {
    return 3;
  }
  bilan b;
  bool bon = false;
  auto essayer = [&] {
    b = premier_appel(n, toujours);
    bon = utilisable();
  };
  if (cas == "principal") {
    essayer();
  } else {
    std::thread(essayer).join();
  }
  std::cout << (b.leve ? "leve" : "ok") << ' ' << (b.atteint ? "atteint" : "non_atteint") << '\n';
  return bon ? 0 : 2;
}
