// The allocation seam's controls, for a test program linked with it.
#pragma once

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

// Effects: counts calls from 0 again; the n-th fails, and every later one
// too when a_partir_de is set.
void echec_malloc_armer(long n, bool a_partir_de);
// Effects: no call fails any more.
void echec_malloc_desarmer(void);
// Returns: the number of calls since the seam was armed.
long echec_malloc_appels(void);

#ifdef __cplusplus
}
#endif
