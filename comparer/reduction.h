// Shrinking an input that shows a difference to the shortest one found that
// still shows it: passes that each cut the input into pieces (whole
// commands, then lines, then numbers, then bytes) and try to remove them,
// all of them at once first, then halves, quarters and so on down to one
// piece at a time, the last pieces first, then to replace each group by a
// shorter text that the pass offers; the passes run again until none
// shortens anything. The same input and the same judge give the same
// result, within a budget of trials.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes [debut, fin) of an input.
struct morceau {
  std::size_t debut;
  std::size_t fin;
};

// Returns: the pieces of an input that one pass tries to remove, in order,
// none overlapping.
using decoupage = std::function<std::vector<morceau>(std::string_view)>;

// One pass: how it cuts, and what a group of pieces may become instead.
struct passe {
  decoupage d;
  std::vector<std::string> remplacants;
};

// Returns: the first of the candidates, in the order given, that still
// shows the difference, if one does.
using juge = std::function<std::optional<std::size_t>(const std::vector<std::string>&)>;

struct reduction {
  std::string entree;
  std::size_t essais = 0;  // the candidates judged, counted as one by one
  bool achevee = true;     // false when the budget ran out first
};

// Returns: the pieces between the cuts, each from one cut to the next, the
// first from 0, and what follows the last cut.
std::vector<morceau> entre_coupures(const std::vector<std::size_t>& coupures, std::size_t taille);
// Returns: each line, its line end included.
std::vector<morceau> par_lignes(std::string_view entree);
// Returns: each integer, its sign included, with the one blank or comma
// after it that its reading discards.
std::vector<morceau> par_nombres(std::string_view entree);
// Returns: each byte.
std::vector<morceau> par_octets(std::string_view entree);

// Returns: entree shrunk by the passes in turn, trying only the candidates
// that recevable accepts, and judging at most budget of them.
reduction reduire(std::string entree, const std::vector<passe>& passes, const juge& j,
                  const std::function<bool(std::string_view)>& recevable, std::size_t budget);
