/* An allocation seam: the n-th call to malloc, calloc or realloc, counted
   from 0, fails with ENOMEM, once or from then on. Loaded first with
   LD_PRELOAD, it takes its setting from ECHEC_MALLOC: "une:N", "toujours:N",
   or "compter", which writes the number of calls on standard error at exit;
   linked into a test program, it is armed by echec_malloc_armer. */
#include "echec_malloc.h"

#include <errno.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The C library's allocator, under the names that it exports for this. */
extern void* __libc_malloc(size_t n);
extern void* __libc_calloc(size_t nombre, size_t taille);
extern void* __libc_realloc(void* p, size_t n);

static atomic_long appels;
static atomic_long echec = -1; /* the call that fails, or -1 */
static atomic_bool toujours;
static atomic_bool compter;
static atomic_bool lu;

/* Reads ECHEC_MALLOC; getenv allocates nothing. */
static void lire_reglage(void) {
  if (atomic_exchange(&lu, true)) return;
  const char* r = getenv("ECHEC_MALLOC");
  if (r == NULL) return;
  if (strcmp(r, "compter") == 0) {
    atomic_store(&compter, true);
  } else if (strncmp(r, "une:", 4) == 0) {
    echec_malloc_armer(strtol(r + 4, NULL, 10), false);
  } else if (strncmp(r, "toujours:", 9) == 0) {
    echec_malloc_armer(strtol(r + 9, NULL, 10), true);
  }
}

/* Returns: whether this call must fail. */
static bool echoue(void) {
  lire_reglage();
  const long i = atomic_fetch_add(&appels, 1);
  const long e = atomic_load(&echec);
  if (e < 0 || i < e || (i > e && !atomic_load(&toujours))) return false;
  errno = ENOMEM;
  return true;
}

void echec_malloc_armer(long n, bool a_partir_de) {
  atomic_store(&toujours, a_partir_de);
  atomic_store(&appels, 0);
  atomic_store(&echec, n);
}

void echec_malloc_desarmer(void) { atomic_store(&echec, -1); }

long echec_malloc_appels(void) { return atomic_load(&appels); }

void* malloc(size_t n) { return echoue() ? NULL : __libc_malloc(n); }

void* calloc(size_t nombre, size_t taille) { return echoue() ? NULL : __libc_calloc(nombre, taille); }

void* realloc(void* p, size_t n) { return echoue() ? NULL : __libc_realloc(p, n); }

__attribute__((destructor)) static void rapporter(void) {
  if (!atomic_load(&compter)) return;
  char texte[24];
  char* p = texte + sizeof texte;
  *--p = '\n';
  long n = atomic_load(&appels);
  do {
    *--p = (char)('0' + n % 10);
    n /= 10;
  } while (n != 0);
  (void)!write(STDERR_FILENO, p, (size_t)(texte + sizeof texte - p));
}
