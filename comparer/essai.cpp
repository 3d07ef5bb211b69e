/*
 * The reference runs first, since its output's size sets the limit the program then runs under.
 */
#include "essai.h"

#include <utility>

#include "reference.h"

// For 100 expected bytes, 1048776; for none, still 1048576.
std::size_t sortie_max_pour(std::size_t attendues) { return 2 * attendues + (std::size_t{1} << 20U); }

essai essayer(const conditions& c, std::string entree) {
  essai r;
  r.entree = std::move(entree);
  r.attendu = reference(r.entree);
  r.sortie_max = sortie_max_pour(r.attendu.sortie.size());
  r.obtenu = executer(c.p, r.entree, {.delai = c.delai, .sortie_max = r.sortie_max, .memoire = c.memoire});
  r.e = comparer(r.attendu, r.obtenu, c.assainisseurs);
  return r;
}
