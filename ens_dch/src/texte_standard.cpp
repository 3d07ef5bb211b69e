// The console operations on the standard streams, apart from the others: a
// program that links the library statically and uses only its own streams
// then leaves out the standard streams' set-up.
#include <iostream>

#include "ens_dch.h"

void aff(const maillon* s) { aff(s, std::cout); }

ens lirens() { return lirens(std::cin); }
