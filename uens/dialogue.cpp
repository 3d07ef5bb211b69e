/*
 * Runs the menu as a loop: read a choice, act on the current set, redraw the screen. The set's
 * text is kept between screens, and its node count once k has asked for it; an insertion or a
 * removal adjusts them or marks them stale, and replacing the set discards both. A second set read
 * by a command stays in its own guard, apart from the current one. Screen text goes straight to
 * the output's buffer, and a failed write marks the stream, which ends the loop.
 */
#include "dialogue.h"

#include <array>
#include <charconv>
#include <istream>
#include <new>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view tete = "\n\n TESTS DES ENSEMBLES\nEnsemble courant :\n";
constexpr std::string_view menu =
    "\na. Lecture d'un ensemble au clavier"
    "\nb. Insertion d'un entier"
    "\nc. Suppression d'un entier"
    "\nd. Appartenance d'un entier"
    "\ne. Union avec un autre ensemble"
    "\nf. Intersection avec un autre ensemble"
    "\ng. Difference avec un autre ensemble"
    "\nh. Ensemble vide"
    "\ni. Ensemble de reference"
    "\nj. Complementaire de l'ensemble courant"
    "\nk. Informations sur l'ensemble courant"
    "\nl. Inclusion d'un autre ensemble"
    "\nm. Egalite avec un autre ensemble"
    "\nq. Quitter"
    "\n\nChoix :";

const char* verite(bool v) { return v ? "vrai" : "faux"; }

}  // namespace

std::streamsize dialogue::texte_en_tampon::xsputn(const char* octets, std::streamsize n) {
  texte_.append(octets, static_cast<std::size_t>(n));
  return n;
}

dialogue::texte_en_tampon::int_type dialogue::texte_en_tampon::overflow(int_type c) {
  // An eof argument appends nothing, and not_eof still returns a success value for it.
  if (!traits_type::eq_int_type(c, traits_type::eof())) texte_.push_back(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

// Straight to the buffer: the dialogue's output has no tied stream to flush
// first, and a screen is written in a handful of pieces.
void dialogue::ecrire(std::string_view texte) {
  const auto n = static_cast<std::streamsize>(texte.size());
  // A short write sets badbit, which executer tests before it asks for another choice.
  if (out_.rdbuf()->sputn(texte.data(), n) != n) out_.setstate(std::ios::badbit);
}

void dialogue::ecrire_nombre(std::uint16_t n) {
  std::array<char, 8> chiffres{};
  const char* fin = std::to_chars(chiffres.begin(), chiffres.end(), n).ptr;
  ecrire({chiffres.data(), static_cast<std::size_t>(fin - chiffres.data())});
}

void dialogue::ecrire_verite(const char* message, bool v) {
  ecrire(message);
  ecrire(verite(v));
}

void dialogue::remplacer(ens r) {
  e_.reset(r);
  a_refaire_ = true;
  noeuds_.reset();
}

// What aff would write after the new head, in display order the last node.
void dialogue::ajouter(std::uint16_t v) {
  // A stale text is left alone, since aff_menu writes it whole; otherwise the value goes in before
  // the closing bracket: "7 ]" becomes "7 12 ]" for 12.
  if (a_refaire_) return;
  a_refaire_ = true;  // until the text is whole again, should an allocation fail
  std::array<char, 8> chiffres{};
  char* fin = std::to_chars(chiffres.begin(), chiffres.end(), v).ptr;
  *fin++ = ' ';
  texte_.resize(texte_.size() - 2);  // "]\n"
  texte_.append(chiffres.data(), fin);
  texte_ += "]\n";
  a_refaire_ = false;
}

bool dialogue::montre_d_abord(std::uint16_t v) const {
  std::uint16_t premiere = 0;
  const char* fin = texte_.data() + texte_.size();
  // The first value starts after two opening characters. The error test matters because premiere
  // stays 0 when no digit is found, which would pass for a displayed 0.
  return !a_refaire_ && std::from_chars(texte_.data() + 2, fin, premiere).ec == std::errc() && premiere == v;
}

void dialogue::aff_menu() {
  if (a_refaire_) {
    // texte_en_tampon only appends, so the old text has to go first.
    texte_.clear();
    aff(e_.s, vers_texte_);
    a_refaire_ = false;
  }
  ecrire(tete);
  ecrire(texte_);
  ecrire(menu);
}

bool dialogue::etape() {
  const int choix = in_.get();
  if (choix == std::istream::traits_type::eof() || choix == 'q') return false;
  in_.get();  // the line end after the letter, whatever it is
  commande(choix);
  aff_menu();
  return true;
}

std::optional<std::uint16_t> dialogue::lire_entier() {
  std::int32_t x = 0;
  switch (lirent(in_, x)) {
    case lecture::fin:
      return std::nullopt;
    case lecture::entier:
      entier_ = x;
      break;
    // entier_ keeps its previous value: after 12 was read, a b with no integer inserts 12 again.
    case lecture::pas_entier:
      break;
  }
  in_.get();
  if (!entier_) return std::nullopt;
  // Reduced modulo 65,536: -1 gives 65535 and 65536 gives 0.
  return static_cast<std::uint16_t>(*entier_);
}

ens dialogue::lire_autre(const char* invite) {
  ecrire(invite);
  return lirens(in_);
}

void dialogue::lire_second(const char* invite) {
  autre_.reset(lire_autre(invite));
  ++autres_lus_;
}

void dialogue::combiner(const char* invite, const char* titre, ens (*operation)(const maillon*, const maillon*)) {
  lire_second(invite);
  ecrire(titre);
  aff(autre_.s, out_);
  // The result is computed before remplacer releases the ring it was read from.
  remplacer(operation(e_.s, autre_.s));
}

void dialogue::commande(int choix) {
  switch (choix) {
    case 'a':
      remplacer(lire_autre("\nEntrez les entiers de l'ensemble (-1 pour arreter): "));
      break;
    case 'b': {
      ecrire("\nEntier a inserer : ");
      if (const auto v = lire_entier()) {
        e_.s = ins(e_.s, *v);
        if (noeuds_) ++*noeuds_;
        ajouter(*v);
      }
      break;
    }
    case 'c': {
      ecrire("\nEntier a supprimer : ");
      if (const auto v = lire_entier()) {
        // avant is only compared, never followed, since the node it names may be gone after supp.
        const ens avant = e_.s;
        const bool texte_a_jour = !a_refaire_;
        e_.s = supp(e_.s, *v);
        // supp keeps the handle when it removes nothing, or the node before
        // the head, whose value the screen shows first.
        if (e_.s != avant || montre_d_abord(*v)) {
          // montre_d_abord needs the text from before the removal still marked as current, so the
          // flag is set only after that test.
          a_refaire_ = true;
          if (noeuds_) --*noeuds_;
        } else if (!texte_a_jour) {
          noeuds_.reset();  // without the text, whether a node went is not known
        }
      }
      break;
    }
    case 'd': {
      ecrire("\nEntier a tester : ");
      if (const auto v = lire_entier()) {
        ecrire("\nL'entier ");
        ecrire_nombre(*v);
        // E0 is the single ISO 8859-1 byte for an accented a; the space after it ends the
        // hexadecimal escape.
        ecrire_verite(" appartient \xE0 l'ensemble : ", app(e_.s, *v));
        ecrire("\n");
      }
      break;
    }
    case 'e':
      combiner("\nSecond ensemble pour l'union : ", "Union de l'ensemble courant avec :\n", unio);
      break;
    case 'f':
      combiner("\nSecond ensemble pour l'intersection : ", "Intersection de l'ensemble courant avec :\n", inter);
      break;
    case 'g':
      combiner("\nEnsemble a soustraire : ", "Difference de l'ensemble courant avec :\n", diff);
      break;
    case 'h':
      remplacer(ensnouv());
      break;
    case 'i':
      remplacer(ref());
      break;
    case 'j':
      remplacer(comp(e_.s));
      break;
    case 'k': {
      ecrire("\nInformations sur l'ensemble courant :");
      ecrire_verite("\nEnsemble vide : ", vide(e_.s));
      ecrire("\nCardinalite : ");
      if (!noeuds_) noeuds_ = card(e_.s);
      // The cast keeps adjusted counts modulo 65,536 too: 65535 plus an insertion prints 0, and 0
      // minus a removal prints 65535.
      ecrire_nombre(static_cast<std::uint16_t>(*noeuds_));
      ecrire("\n");
      break;
    }
    case 'l': {
      lire_second("\nEnsemble a tester : ");
      ecrire_verite("L'ensemble saisi est inclus dans l'ensemble courant : ", inclu(e_.s, autre_.s));
      break;
    }
    case 'm': {
      lire_second("\nEnsemble a tester : ");
      ecrire_verite("L'ensemble saisi est egale a l'ensemble courant : ", eg(e_.s, autre_.s));
      break;
    }
    default:
      break;
  }
}

bilan executer(std::istream& in, std::ostream& out) {
  try {
    dialogue d(in, out);
    d.aff_menu();
    while (out && d.etape()) {
    }
    // Flushed before the final test, so that a failure on the last bytes still counts.
    out.flush();
  } catch (const std::bad_alloc&) {
    // Unwinding has already destroyed d here, and the lack of memory is reported even if out has
    // failed too.
    out.flush();
    return bilan::memoire_epuisee;
  }
  return out ? bilan::termine : bilan::ecriture_en_echec;
}
