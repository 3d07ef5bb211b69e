// The program's run, whatever front end it has: the dialogue over buffered
// input and output, how the run ended, and the one line that says so.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>

#include "dialogue.h"
#include "tampons.h"

// How a run of the dialogue ended.
enum class bilan {
  termine,            // after q or at the end of the input
  ecriture_en_echec,  // out could not be written
  memoire_epuisee,    // an allocation failed
};

// What a front end that shows more than the text is told after every screen.
class spectateur {
 public:
  // Effects: shows what it will of d, whose screen has just been written out.
  virtual void ecran(const dialogue& d) = 0;

 protected:
  spectateur() = default;
  ~spectateur() = default;
  spectateur(const spectateur&) = default;
  spectateur& operator=(const spectateur&) = default;
};

// Effects: runs the dialogue: the first screen, then one step a choice,
// until q, the end of the input or a failed write; out is flushed at the
// end, whatever ended the run, and after every screen when s is given; its
// set operations are a's.
bilan derouler(std::istream& in, std::ostream& out, spectateur* s = nullptr, const algebre& a = algebre_bibliotheque);

// What a front end gives the program.
struct frontal {
  source& entree;
  destination& sortie;
  destination& erreurs;  // where each failure is said, in one line
  std::span<char> tampon_entree;
  std::span<char> tampon_sortie;
  std::size_t secours;  // bytes held back to report running out of memory
  spectateur* s = nullptr;
  const algebre* operations = &algebre_bibliotheque;  // read at every e, f, g and j
  // Further output buffers, of tampon_sortie's size, filled while sortie
  // writes the others, for a destination that writes beside the dialogue;
  // none by default.
  std::span<char> tampons_sortie_suivants = {};
};

// Effects: runs the whole program over f: holds memory back, runs the
// dialogue over f's input and output, then says on f.erreurs what failed.
// Returns: the exit status: 0, or 1 after a failure.
int lancer(const frontal& f);

// Effects: says on erreurs, in the run's words, that standard output could
// not be written, with the system's text for erreur. Returns: the exit status 1.
int dire_ecriture_impossible(destination& erreurs, int erreur);
