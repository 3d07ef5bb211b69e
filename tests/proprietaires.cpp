// Owners of rings in static and thread storage, made before and after each
// thread's first call into the library, so that they are destroyed on both
// sides of the moment that the thread's node recycler is emptied; and a key
// destructor that builds and releases rings after it. Run under memcheck,
// the program must end with no byte in use; under helgrind, with no race.
#include <pthread.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "ens_dch.h"

namespace {

// Made before any call into the library.
garde statique_d_abord;
thread_local garde local_d_abord;

pthread_key_t cle_apres;

// Effects: g owns a new ring of 49 nodes, and one more node has been
// released into the thread's recycler. Ends the program if it is wrong.
void remplir(garde& g) {
  g.reset(supp(ref(), 7));
  if (!valide(g.s) || card(g.s) != 49 || app(g.s, 7)) std::abort();
}

// A key made after the library's: at thread exit its destructor runs after
// the recycler was emptied, so its nodes must go straight to the heap.
void apres_le_recycleur(void* /*valeur*/) {
  garde s;
  remplir(s);
}

// Effects: rings in thread storage made before and after the thread's first
// call; with la_cle, one more built and released by a later key's destructor.
void fil(bool la_cle) {
  local_d_abord.s = nullptr;  // made, its destructor registered, before the first call
  remplir(local_d_abord);
  thread_local garde local_ensuite;
  remplir(local_ensuite);
  if (la_cle && pthread_setspecific(cle_apres, &cle_apres) != 0) std::abort();
}

void lancer(bool la_cle) {
  std::array<std::thread, 8> fils;
  for (std::thread& f : fils) f = std::thread(fil, la_cle);
  for (std::thread& f : fils) f.join();
}

}  // namespace

int main() {
  local_d_abord.s = nullptr;
  lancer(false);  // the threads race for the first call, which sets the library's key and exit handler
  remplir(statique_d_abord);
  remplir(local_d_abord);
  static garde statique_ensuite;
  remplir(statique_ensuite);
  thread_local garde local_ensuite;
  remplir(local_ensuite);
  if (pthread_key_create(&cle_apres, apres_le_recycleur) != 0) return 1;
  lancer(true);
  return 0;
}
