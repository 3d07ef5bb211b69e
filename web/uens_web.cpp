// The dialogue in the browser. Standard input is what the page's terminal
// sends, a line at a time; while the program waits for it, the page goes on
// (the wait is an asynchronous call, which Asyncify lets the program make
// as if it blocked). After every screen the page draws the current set,
// which it reads here, node by node.
#include <emscripten.h>

#include <array>
#include <climits>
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

ens courant = nullptr;  // the dialogue's current set, after the last screen

}  // namespace

// Returns: the number of nodes of the current set (INT_MAX at most).
extern "C" EMSCRIPTEN_KEEPALIVE int uens_taille() {
  if (courant == nullptr) return 0;
  int n = 1;
  for (const maillon* m = courant->suiv; m != courant && n < INT_MAX; m = m->suiv) ++n;
  return n;
}

// Returns: the value of the i-th node of the current set in display order
// (from the head's prec to the head), reached from the head by the shorter
// way round. Requires: 0 <= i < uens_taille().
extern "C" EMSCRIPTEN_KEEPALIVE int uens_valeur(int i) {
  const int n = uens_taille();
  const maillon* m = courant;
  if (i + 1 <= n - 1 - i) {
    for (int k = 0; k <= i; ++k) m = m->prec;
  } else {
    for (int k = 0; k < n - 1 - i; ++k) m = m->suiv;
  }
  return m->val;
}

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
      out.flush();
      page_ecran();
    } while (d.etape());
    courant = nullptr;
  }
  out.flush();
  page_fin();
  return 0;
}
