// The dialogue in the browser. Standard input is what the page's terminal
// sends, a line at a time; while the program waits for it, the page goes on
// (the wait is an asynchronous call, which Asyncify lets the program make
// as if it blocked). After every screen the page draws the current set and
// the second set last read, which it reads here, node by node. Running out of
// memory ends the session as it ends the console program: what was written
// is shown, then "uens: memoire insuffisante", and the status is 1.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <new>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "dialogue.h"
#include "ens_dch.h"
#include "fonds.h"

// The page's side: what the program writes, what it reads, and when a screen
// is complete or the program has ended.
EM_JS(void, page_ecrire, (const char* octets, int n), { Module.uensEcrire(HEAPU8.slice(octets, octets + n)); });
EM_ASYNC_JS(int, page_lire, (char* tampon, int taille), { return await Module.uensLire(tampon, taille); });
EM_JS(void, page_ecran, (), { Module.uensEcran(); });
EM_JS(void, page_erreur, (const char* octets, int n), { Module.uensErreur(HEAPU8.slice(octets, octets + n)); });
EM_JS(void, page_fin, (int statut), { Module.uensFin(statut); });

namespace {

// Enough for the exception and the message that report running out of memory.
constexpr std::size_t taille_fonds = std::size_t{1} << 13;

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

class sortie_page : public std::streambuf {
 public:
  sortie_page() { setp(tampon_.data(), tampon_.data() + tampon_.size()); }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override {
    if (pptr() > pbase()) page_ecrire(pbase(), static_cast<int>(pptr() - pbase()));
    setp(tampon_.data(), tampon_.data() + tampon_.size());
    return 0;
  }

 private:
  std::array<char, 4096> tampon_{};
};

// The page's input; what was written is shown before each wait. No room
// for a wait ends the input.
class entree_page : public std::streambuf {
 public:
  explicit entree_page(std::ostream& avant_attente) : avant_attente_(avant_attente) {}

  [[nodiscard]] bool memoire_epuisee() const noexcept { return memoire_epuisee_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fin_) return traits_type::eof();
    avant_attente_.flush();
    if (!attente_possible()) {
      memoire_epuisee_ = true;
      fin_ = true;
      return traits_type::eof();
    }
    const int n = page_lire(tampon_.data(), static_cast<int>(tampon_.size()));
    if (n <= 0) {
      fin_ = true;  // the end of input is final, as on a terminal
      return traits_type::eof();
    }
    setg(tampon_.data(), tampon_.data(), tampon_.data() + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::ostream& avant_attente_;
  std::array<char, 4096> tampon_{};
  bool fin_ = false;
  bool memoire_epuisee_ = false;
};

// The dialogue's sets after the last screen: the current one, the second set
// that the last e, f, g, l or m read, and how many such sets the run read.
ens courant = nullptr;
ens autre = nullptr;
std::uint32_t autres_lus = 0;

}  // namespace

// The page walks the rings itself, node by node, through these: a node is
// known to it by its address, and 0 is the null link.

// Returns: the head of the current set (quel == 0) or of the second set last
// read (otherwise), null for the empty set.
extern "C" EMSCRIPTEN_KEEPALIVE const maillon* uens_tete(int quel) { return quel == 0 ? courant : autre; }

// Returns: how many second sets the run has read, so that the page can tell
// a command that read one.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t uens_autres_lus() { return autres_lus; }

// Requires: m is a node of one of those two rings.
extern "C" EMSCRIPTEN_KEEPALIVE const maillon* uens_prec(const maillon* m) { return m->prec; }
extern "C" EMSCRIPTEN_KEEPALIVE const maillon* uens_suiv(const maillon* m) { return m->suiv; }
extern "C" EMSCRIPTEN_KEEPALIVE int uens_val(const maillon* m) { return m->val; }

namespace {

// Runs the dialogue, drawing the current set after every screen.
// Returns: false when memory ran out.
bool dialoguer(std::istream& in, std::ostream& out) {
  try {
    dialogue d(in, out);
    d.aff_menu();
    do {
      courant = d.courant();
      autre = d.autre();
      autres_lus = d.autres_lus();
      out.flush();
      page_ecran();
    } while (d.etape());
    courant = nullptr;
    autre = nullptr;
  } catch (const std::bad_alloc&) {
    courant = nullptr;
    autre = nullptr;
    out.flush();
    return false;
  }
  out.flush();
  return true;
}

// Effects: shows the console program's message. Returns: its status, 1.
int memoire_insuffisante() {
  constexpr std::string_view message = "uens: memoire insuffisante\n";
  page_erreur(message.data(), static_cast<int>(message.size()));
  return 1;
}

// Returns: the program's status.
int executer_page() {
  sortie_page sortie;
  std::ostream out(&sortie);
  entree_page entree(out);
  std::istream in(&entree);
  const bool assez = dialoguer(in, out);
  return assez && !entree.memoire_epuisee() ? 0 : memoire_insuffisante();
}

}  // namespace

int main() {
  const int statut = reserver(taille_fonds) ? executer_page() : memoire_insuffisante();
  liberer_fonds();
  page_fin(statut);
  return statut;
}
