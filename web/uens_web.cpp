// The dialogue in the browser. Standard input is what the page's terminal
// sends, a line at a time; while the program waits for it, the page goes on
// (the wait is an asynchronous call, which Asyncify lets the program make
// as if it blocked). After every screen the page draws the current set and
// the second set last read, which it reads here, node by node.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "dialogue.h"
#include "ens_dch.h"

// The page's side: what the program writes, what it reads, and when a screen
// is complete or the program has ended.
EM_JS(void, page_ecrire, (const char* octets, int n), { Module.uensEcrire(HEAPU8.slice(octets, octets + n)); });
EM_ASYNC_JS(int, page_lire, (char* tampon, int taille), { return await Module.uensLire(tampon, taille); });
EM_JS(void, page_ecran, (), { Module.uensEcran(); });
EM_JS(void, page_fin, (), { Module.uensFin(); });

namespace {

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

// The page's input; what was written is shown before each wait.
class entree_page : public std::streambuf {
 public:
  explicit entree_page(std::ostream& avant_attente) : avant_attente_(avant_attente) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fin_) return traits_type::eof();
    avant_attente_.flush();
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

int main() {
  sortie_page sortie;
  std::ostream out(&sortie);
  entree_page entree(out);
  std::istream in(&entree);
  {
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
  }
  out.flush();
  page_fin();
  return 0;
}
