// The program's front end in the browser. Standard input is what the page's
// terminal sends, a line at a time; while the program waits for it, the page
// goes on (the wait is an asynchronous call, which Asyncify lets the program
// make as if it blocked). Its output goes to the terminal at the pace that
// the terminal takes it: while the terminal is behind, the program waits as
// on a full pipe. After every screen the page draws the current set and the
// second set last read, which it reads here, node by node.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "definition.h"
#include "ens_dch.h"
#include "ens_dch_trace.h"
#include "execution.h"
#include "secours.h"

// The page's side: what the program writes (page_ecrire returns nonzero
// while the terminal is behind, and page_rattraper waits until it has caught
// up; the page copies what it keeps of the bytes), what it reads, and when a
// screen is complete or the program has ended.
EM_JS(int, page_ecrire, (const char* octets, int n),
      { return Module.uensEcrire(HEAPU8.subarray(octets, octets + n)); });
EM_ASYNC_JS(void, page_rattraper, (), { await Module.uensRattraper(); });
EM_ASYNC_JS(int, page_lire, (char* tampon, int taille), { return await Module.uensLire(tampon, taille); });
EM_JS(void, page_ecran, (), { Module.uensEcran(); });
EM_JS(void, page_erreur, (const char* octets, int n), { Module.uensErreur(HEAPU8.slice(octets, octets + n)); });
EM_JS(void, page_fin, (int statut), { Module.uensFin(statut); });
// Called from the rings' operations that may not fail: nothing the page does
// with a step may reach them. pile is the step's frames, outermost first,
// two words each: the frame's number, then its line; variables the pointers
// they name, two words each: the name's address, then the node's. A name is
// told to the page the first time it comes, from the program's own memory,
// where its literal lives for good.
EM_JS(void, page_pas,
      (const maillon* n, int champ, std::uintptr_t avant, std::uintptr_t apres, const std::uint32_t* pile, int mots,
       const std::uint32_t* variables, int mots_variables),
      {
        try {
          const debut = pile >>> 2;
          const v = variables >>> 2;
          const noms = HEAPU32.subarray(v, v + mots_variables);
          for (let i = 0; i < noms.length; i += 2) {
            if (!Module.uensNomme(noms[i])) Module.uensVariable(noms[i], UTF8ToString(noms[i]));
          }
          Module.uensPas(n >>> 0, champ, avant >>> 0, apres >>> 0, HEAPU32.subarray(debut, debut + mots), noms);
        } catch (e) {
        }
      });
// A frame's function and file, once for each frame's number.
EM_JS(void, page_cadre, (std::uint32_t numero, const char* fonction, const char* fichier), {
  try {
    Module.uensCadre(numero, UTF8ToString(fonction), UTF8ToString(fichier));
  } catch (e) {
  }
});
// How many of the command's reads and tests the page was not given.
EM_JS(void, page_omises, (std::uint32_t n), {
  try {
    Module.uensOmises(n);
  } catch (e) {
  }
});

namespace {

// Enough for the exception and the message that report running out of memory.
constexpr std::size_t taille_secours = std::size_t{1} << 13;

// Every wait saves the program's stack in a block that Asyncify allocates
// then, and a failure there would go unseen: the block's room is checked
// first. UENS_PILE_ASYNCIFY is the size of the stack it saves; its header is
// three words.
constexpr std::size_t taille_attente = UENS_PILE_ASYNCIFY + 3 * sizeof(int);

bool attente_possible() {
  void* p = std::malloc(taille_attente);
  std::free(p);
  return p != nullptr;
}

// Waiting paces the program and nothing more: with no room for a wait, the
// bytes go to the page all the same.
class sortie_page final : public destination {
 public:
  int ecrire(std::string_view octets) override {
    const bool en_retard = page_ecrire(octets.data(), static_cast<int>(octets.size())) != 0;
    if (en_retard && attente_possible()) page_rattraper();
    return 0;
  }
};

class erreurs_page final : public destination {
 public:
  int ecrire(std::string_view octets) override {
    page_erreur(octets.data(), static_cast<int>(octets.size()));
    return 0;
  }
};

// No room for a wait ends the input, for want of memory.
class entree_page final : public source {
 public:
  lu lire(std::span<char> tampon) override {
    if (!attente_possible()) return {.sans_memoire = true};
    const int n = page_lire(tampon.data(), static_cast<int>(tampon.size()));
    if (n <= 0) return {};  // the end of input is final, as on a terminal
    return {.octets = static_cast<std::size_t>(n)};
  }
};

// The dialogue's sets after the last screen: the current one, the second set
// that the last e, f, g, l or m read, and how many such sets the run read.
ens courant = nullptr;
ens second = nullptr;
std::uint32_t seconds_lus = 0;

// Every step that the rings report, counted, and whether the page is told
// of them: the run of the algorithm that compares is counted only.
std::uint32_t pas_vus = 0;
bool pas_caches = false;

// The steps that each algorithm's operation took in a command (0 the
// library's, 1 the course's; -1 where it did not run), and which of them
// ran as the command's (-1 for a command with no operation).
struct comparaison {
  int executee = -1;
  std::array<std::int32_t, 2> pas{-1, -1};
};
// Of the command under way, and of the one whose screen the page was last told of.
comparaison en_cours;
comparaison montree;

// A command's reads and tests beyond this many are counted, not handed to
// the page: the steps of rings too long to draw are never shown, and a walk
// of a long ring would fill the page's memory with them. A command on rings
// that are drawn (200 nodes at most) reads a few thousand times.
constexpr std::uint32_t borne_lectures = 10000;
std::uint32_t lectures = 0;
std::uint32_t omises = 0;

class dessin_page final : public spectateur {
 public:
  void ecran(const dialogue& d) override {
    courant = d.courant();
    second = d.second();
    seconds_lus = d.seconds_lus();
    montree = std::exchange(en_cours, {});
    if (omises > 0) page_omises(omises);
    lectures = 0;
    omises = 0;
    page_ecran();
  }
};

// The frames' numbers, by their names' addresses (each frame's are those of
// its own string literals), in a table with room to spare for every frame
// of the program.
struct nom_de_cadre {
  const char* fonction;
  const char* fichier;
  std::uint32_t numero;
};
constexpr std::size_t places_cadres = 256;
std::array<nom_de_cadre, places_cadres> cadres{};
std::uint32_t cadres_nommes = 0;
constexpr std::uint32_t cadre_inconnu = 0xFFFFFFFF;  // were the table full

// Returns: the frame's number; the first time, the page is told its names.
std::uint32_t numero(const ens_dch::trace::cadre& c) noexcept {
  const auto cle = reinterpret_cast<std::uintptr_t>(c.fonction) ^ (reinterpret_cast<std::uintptr_t>(c.fichier) << 7U);
  for (std::size_t i = (cle * 2654435761U) % places_cadres;; i = (i + 1) % places_cadres) {
    nom_de_cadre& e = cadres[i];
    if (e.fonction == c.fonction && e.fichier == c.fichier) return e.numero;
    if (e.fonction != nullptr) continue;
    if (cadres_nommes + 1 >= places_cadres) return cadre_inconnu;
    e = {c.fonction, c.fichier, cadres_nommes++};
    page_cadre(e.numero, c.fonction, c.fichier);
    return e.numero;
  }
}

// Deeper than this, a step keeps its innermost frames.
constexpr std::size_t profondeur = 64;
// More than this, a step keeps its innermost pointers.
constexpr std::size_t variables_gardees = 64;

// Effects: puts in mots, two words each, the name's address and the address
// of each pointer that the frames from pile out name and that holds a node:
// of two of the same name, the innermost. Returns: how many words.
std::size_t variables(const ens_dch::trace::cadre* pile, std::array<std::uint32_t, 2 * variables_gardees>& mots) {
  std::size_t k = 0;
  std::array<const char*, variables_gardees> vus{};
  for (const ens_dch::trace::cadre* c = pile; c != nullptr; c = c->appelant) {
    for (const ens_dch::trace::variable* v = c->variables; v != nullptr && k < vus.size(); v = v->suivante) {
      const std::uintptr_t a = v->lire(v->lieu);
      const auto fin = vus.begin() + static_cast<std::ptrdiff_t>(k);
      if (a == 0 || std::find_if(vus.begin(), fin, [v](const char* n) { return std::strcmp(n, v->nom) == 0; }) != fin) {
        continue;
      }
      vus.at(k) = v->nom;
      mots.at(2 * k) = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(v->nom));
      mots.at(2 * k + 1) = static_cast<std::uint32_t>(a);
      ++k;
    }
  }
  return 2 * k;
}

}  // namespace

// The page walks the rings itself, node by node, through these: a node is
// known to it by its address, and 0 is the null link.

// Returns: the head of the current set (quel == 0) or of the second set last
// read (otherwise), null for the empty set.
extern "C" EMSCRIPTEN_KEEPALIVE const maillon* uens_tete(int quel) { return quel == 0 ? courant : second; }

// Returns: how many second sets the run has read, so that the page can tell
// a command that read one.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t uens_seconds_lus() { return seconds_lus; }

// Requires: m is a node of one of those two rings.
extern "C" EMSCRIPTEN_KEEPALIVE const maillon* uens_prec(const maillon* m) { return m->prec; }
extern "C" EMSCRIPTEN_KEEPALIVE const maillon* uens_suiv(const maillon* m) { return m->suiv; }
extern "C" EMSCRIPTEN_KEEPALIVE int uens_val(const maillon* m) { return m->val; }

// Each write into the rings, handed to the page as it happens; it keeps them
// outside the program's memory, which the page's small-memory build fills.
extern "C" void ens_dch_trace(const maillon* n, int champ, std::uintptr_t avant, std::uintptr_t apres,
                              const ens_dch::trace::cadre* pile) noexcept {
  ++pas_vus;
  if (pas_caches) return;
  if (champ >= static_cast<int>(ens_dch::trace::champ::lit) && ++lectures > borne_lectures) {
    ++omises;
    return;
  }
  std::array<const ens_dch::trace::cadre*, profondeur> chaine{};
  std::size_t k = 0;
  for (const ens_dch::trace::cadre* c = pile; c != nullptr && k < chaine.size(); c = c->appelant) chaine[k++] = c;
  std::array<std::uint32_t, 2 * profondeur> mots{};
  for (std::size_t i = 0; i < k; ++i) {
    const ens_dch::trace::cadre& c = *chaine[k - 1 - i];
    mots[2 * i] = numero(c);
    mots[2 * i + 1] = c.ligne;
  }
  std::array<std::uint32_t, 2 * variables_gardees> pointeurs{};
  const std::size_t mots_pointeurs = variables(pile, pointeurs);
  page_pas(n, champ, avant, apres, mots.data(), static_cast<int>(2 * k), pointeurs.data(),
           static_cast<int>(mots_pointeurs));
}

// The page sets which algorithms the commands run, and sees how many steps
// the other one takes on the same operands.

namespace {

// The algorithms that e, f, g and j run: 0 the library's, 1 the course's.
int algorithme = 0;

const algebre& algebre_numero(int k) { return k == 0 ? algebre_bibliotheque : algebre_definition; }

// Hides the steps from the page while it lives.
class pas_a_cacher {
 public:
  pas_a_cacher() noexcept { pas_caches = true; }
  ~pas_a_cacher() { pas_caches = false; }
  pas_a_cacher(const pas_a_cacher&) = delete;
  pas_a_cacher& operator=(const pas_a_cacher&) = delete;
};

// Returns: the steps that operation takes on operandes, none of them told to
// the page, and none of its result's release; -1 when memory runs short, the
// command going on as it would without it.
template <typename... A>
std::int32_t compter(ens (*operation)(A...), A... operandes) {
  const pas_a_cacher cache;
  const std::uint32_t debut = pas_vus;
  try {
    const garde resultat(operation(operandes...));
    return static_cast<std::int32_t>(pas_vus - debut);  // counted before resultat goes
  } catch (const std::bad_alloc&) {
    // The failure gave up the memory held back to report running out of it:
    // held back again, or the command fails as running out of memory does.
    if (!garder_secours(taille_secours)) throw;
    return -1;
  }
}

// Effects: runs the chosen algorithm's operation as the command's, its steps
// told to the page, then counts the other's on the same operands.
// Returns: the chosen one's result. Throws std::bad_alloc as it does.
template <typename... A>
ens comparer(ens (*algebre::*operation)(A...), A... operandes) {
  const int k = algorithme;
  const std::uint32_t debut = pas_vus;
  const ens resultat = (algebre_numero(k).*operation)(operandes...);
  en_cours.executee = k;
  en_cours.pas.at(k) = static_cast<std::int32_t>(pas_vus - debut);
  en_cours.pas.at(1 - k) = compter(algebre_numero(1 - k).*operation, operandes...);
  return resultat;
}

ens unio_page(const maillon* a, const maillon* b) { return comparer(&algebre::unio, a, b); }
ens inter_page(const maillon* a, const maillon* b) { return comparer(&algebre::inter, a, b); }
ens diff_page(const maillon* a, const maillon* b) { return comparer(&algebre::diff, a, b); }
ens comp_page(const maillon* a) { return comparer(&algebre::comp, a); }

constexpr algebre algebre_page{unio_page, inter_page, diff_page, comp_page};

}  // namespace

// Effects: the commands from now on run the library's algorithms (k == 0)
// or the course's (otherwise).
extern "C" EMSCRIPTEN_KEEPALIVE void uens_algorithme(int k) { algorithme = k == 0 ? 0 : 1; }

// Returns: for the command of the last screen, the steps that the operation
// of algorithm k (0 the library's, 1 the course's) took, -1 where it did not
// run: a command with no operation, or memory short for the one compared.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t uens_pas_algorithme(int k) { return montree.pas.at(k == 0 ? 0 : 1); }

// Returns: which algorithm ran as that command's operation, -1 for none.
extern "C" EMSCRIPTEN_KEEPALIVE int uens_algorithme_execute() { return montree.executee; }

int main() {
  entree_page entree;
  sortie_page sortie;
  erreurs_page erreurs;
  dessin_page d;
  // On the stack, which is set aside already, rather than in static data that
  // the heap would lose.
  std::array<char, 4096> tampon_sortie{};
  std::array<char, 4096> tampon_entree{};
  const int statut = lancer({.entree = entree,
                             .sortie = sortie,
                             .erreurs = erreurs,
                             .tampon_entree = tampon_entree,
                             .tampon_sortie = tampon_sortie,
                             .secours = taille_secours,
                             .s = &d,
                             .operations = &algebre_page});
  // The dialogue's rings are gone.
  courant = nullptr;
  second = nullptr;
  page_fin(statut);
  return statut;
}
