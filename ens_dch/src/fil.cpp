#include "fil.h"

#include <pthread.h>

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "recycleur.h"

static_assert(std::is_trivially_destructible_v<fil::bloc>, "the block is given back with free alone");
// The thread storage that the manual page gives.
static_assert(sizeof(fil::etat) <= 48, "a thread's words fit in 48 bytes");

// Constant-initialised, with no destructor: nothing runs for it at thread
// start or exit, and the C library never allocates for it.
constinit thread_local fil::etat fil::du_fil{};

namespace {

// A key's destructor gives a thread's state back when it ends, and an exit
// handler that of the thread that ends the program, whose keys never run.
// Either may fail to be set, softly: that thread, or every thread, then
// keeps nothing between calls.
pthread_key_t cle;
// The first thread that inscribes itself makes the key and registers the
// exit handler, under a plain lock: race checkers take the unlocked first
// read of a static's guard for a race.
pthread_mutex_t verrou_cle = PTHREAD_MUTEX_INITIALIZER;
bool cle_essayee = false;  // both under verrou_cle
bool cle_posee = false;

void rendre(void* e) noexcept {
  fil::etat& f = *static_cast<fil::etat*>(e);
  f.inscrit = false;
  f.inscription_essayee = true;
  recycleur::rendre_lots(f);
  std::free(std::exchange(f.tas, nullptr));
}

// Run at exit, or when the library is unloaded: then no thread may run the
// key's destructor any more, and the other threads' states are left.
void rendre_a_la_sortie() noexcept {
  rendre(&fil::du_fil);
  (void)pthread_mutex_lock(&verrou_cle);
  if (cle_posee) (void)pthread_key_delete(cle);
  cle_posee = false;
  (void)pthread_mutex_unlock(&verrou_cle);
}

// Effects: makes the key and registers the exit handler, both or neither.
// Returns: whether they are.
bool poser_cle() noexcept {
  if (pthread_key_create(&cle, rendre) != 0) return false;
  if (std::atexit(rendre_a_la_sortie) == 0) return true;
  (void)pthread_key_delete(cle);
  return false;
}

// Returns: whether states will be given back at thread and program exit.
bool cle_prete() noexcept {
  (void)pthread_mutex_lock(&verrou_cle);
  if (!cle_essayee) {
    cle_essayee = true;
    cle_posee = poser_cle();
  }
  const bool prete = cle_posee;
  (void)pthread_mutex_unlock(&verrou_cle);
  return prete;
}

}  // namespace

bool fil::inscrire() noexcept {
  etat& e = fil::du_fil;
  if (!e.inscription_essayee) {
    e.inscription_essayee = true;
    e.inscrit = cle_prete() && pthread_setspecific(cle, &e) == 0;
  }
  return e.inscrit;
}

// The block comes from calloc rather than new: a failure is then only a null
// here, with no new-handler run, which a program may have set to spend
// memory it holds back on the one failure that it reports.
fil::bloc* fil::faire_tas() noexcept {
  etat& e = fil::du_fil;
  if (e.tas != nullptr || !inscrire()) return e.tas;
  if (void* p = std::calloc(1, sizeof(bloc))) e.tas = new (p) bloc;
  return e.tas;
}
