#include <unistd.h>

#include <iostream>
#include <new>

#include "console.h"
#include "dialogue.h"

int main() {
  try {
    sortie_fd sortie(STDOUT_FILENO);
    std::ostream out(&sortie);
    entree_fd entree(STDIN_FILENO, out);
    std::istream in(&entree);
    return executer(in, out, std::cerr);
  } catch (const std::bad_alloc&) {
    return memoire_insuffisante(std::cerr);
  }
}
