// The library loaded with dlopen, then a new thread's first calls into it
// with the n-th allocation from their start failing, once or from then on.
// Standard input gives the module's path on one line, then "une|toujours N".
// Writes, as the
// first-call program does, "leve" or "ok", then "atteint" or "non_atteint".
// Ends with status 2 when the library is not usable afterwards; it must
// never abort.
#include <dlfcn.h>

#include <iostream>
#include <new>
#include <string>
#include <thread>

#include "echec_malloc.h"
#include "ens_dch.h"

namespace {

// The library's functions, found in the module.
struct bibliotheque {
  decltype(&::sing) sing;
  decltype(&::ins) ins;
  decltype(&::supp) supp;
  decltype(&::ref) ref;
  decltype(&::unio) unio;
  decltype(&::detr) detr;
  decltype(&::app) app;
  decltype(&::inclu) inclu;
  decltype(&::valide) valide;
  decltype(&::card) card;
};

template <class F>
bool trouver(void* module, const char* nom, F& f) {
  f = reinterpret_cast<F>(dlsym(module, nom));
  return f != nullptr;
}

bool charger(const char* chemin, bibliotheque& b) {
  void* module = dlopen(chemin, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::cerr << dlerror() << '\n';
    return false;
  }
  return trouver(module, "sing", b.sing) && trouver(module, "ins", b.ins) && trouver(module, "supp", b.supp) &&
         trouver(module, "ref", b.ref) && trouver(module, "unio", b.unio) && trouver(module, "detr", b.detr) &&
         trouver(module, "app", b.app) && trouver(module, "inclu", b.inclu) && trouver(module, "valide", b.valide) &&
         trouver(module, "card", b.card);
}

struct bilan {
  bool leve = false;
  bool atteint = false;
};

// Effects: the thread's first calls, with the n-th allocation failing; every
// ring made is released. Returns: what happened.
bilan premier_appel(const bibliotheque& b, long n, bool toujours) {
  bilan r;
  ens s = nullptr;
  ens t = nullptr;
  ens u = nullptr;
  echec_malloc_armer(n, toujours);
  try {
    s = b.sing(1);
    s = b.ins(s, 2);
    t = b.ref();
    u = b.unio(s, t);
    (void)b.inclu(t, s);
  } catch (const std::bad_alloc&) {
    r.leve = true;
  }
  r.atteint = echec_malloc_appels() > n;
  echec_malloc_desarmer();
  b.detr(s);
  b.detr(t);
  b.detr(u);
  return r;
}

// Returns: whether the library works on this thread as it should.
bool utilisable(const bibliotheque& b) {
  ens r = b.supp(b.ref(), 50);
  ens u = b.unio(r, r);
  const bool bon = b.valide(u) && b.card(u) == 49 && !b.app(u, 50) && b.inclu(r, u);
  b.detr(r);
  b.detr(u);
  return bon;
}

}  // namespace

int main() {
  std::string chemin;
  std::string mode;
  long n = 0;
  bibliotheque b{};
  if (!std::getline(std::cin, chemin) || !(std::cin >> mode >> n) || !charger(chemin.c_str(), b)) return 3;
  bilan r;
  bool bon = false;
  std::thread([&] {
    r = premier_appel(b, n, mode == "toujours");
    bon = utilisable(b);
  }).join();
  std::cout << (r.leve ? "leve" : "ok") << ' ' << (r.atteint ? "atteint" : "non_atteint") << '\n';
  return bon ? 0 : 2;
}
