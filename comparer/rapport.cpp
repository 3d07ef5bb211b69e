/*
 * Turns a constat into the French text of a report: what differs, the shortest input with a
 * command to replay it, then both outputs around the byte where they part. rapport joins these
 * parts, and autour draws the two outputs. Offsets count raw bytes from 0, while the lines and
 * columns printed count from 1. Widths are measured on the escaped text that visible gives, so
 * that cuts and the caret match what is displayed. The functions share no mutable state, and the
 * text is plain ASCII wherever it passes through visible.
 */
#include "rapport.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <utility>

namespace {

// Lines of context shown before the line where the outputs part.
constexpr std::size_t lignes_d_avant = 3;
// Display width kept before and after the byte where the outputs part, and
// of a line of context.
constexpr std::size_t avant_l_octet = 50;
constexpr std::size_t apres_l_octet = 60;
constexpr std::size_t largeur_contexte = 100;
constexpr std::string_view fin_de_la_sortie = "(fin de la sortie)";

// A byte becomes one, two or four characters: 'a' stays as it is, a tab becomes \t, and 0xE9
// becomes \xE9. The backslash is doubled so that a real one cannot be taken for the start of an
// escape.
std::string visible_octet(char c) {
  // char may be signed: without this cast, a byte from 0x80 up would be negative and index outside
  // hex.
  const auto u = static_cast<unsigned char>(c);
  switch (c) {
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  if (u >= 0x20 && u < 0x7F) return {c};
  constexpr std::string_view hex = "0123456789ABCDEF";
  return std::string("\\x") + hex[u >> 4U] + hex[u & 0xFU];
}

std::size_t largeur(std::string_view octets) {
  std::size_t n = 0;
  for (const char c : octets) n += visible_octet(c).size();
  return n;
}

// "    12 | ", the margin of line n.
std::string marge(std::size_t n) {
  std::string chiffres = std::to_string(n);
  // A number of more than six digits widens the margin; the test keeps the unsigned subtraction
  // from wrapping round.
  return std::string(chiffres.size() < 6 ? 6 - chiffres.size() : 0, ' ') + chiffres + " | ";
}

std::string ligne_numerotee(std::size_t n, std::string_view texte) {
  // The margin's own last space goes too when the text is empty. A marked line loses none of the
  // program's spaces, since its text ends with an escaped line end, "..." or the end label.
  std::string l = marge(n) + std::string(texte);
  while (!l.empty() && l.back() == ' ') l.pop_back();
  return l + '\n';
}

// Returns: where the line that holds octet starts.
std::size_t debut_de_ligne(std::string_view texte, std::size_t octet) {
  // The byte at octet is left out of the search, so a line end belongs to the line that it closes.
  const std::size_t nl = texte.substr(0, octet).rfind('\n');
  return nl == std::string_view::npos ? 0 : nl + 1;
}

// Returns: where the line starting at debut ends, its line end included.
std::size_t fin_de_ligne(std::string_view texte, std::size_t debut) {
  const std::size_t nl = texte.find('\n', debut);
  return nl == std::string_view::npos ? texte.size() : nl + 1;
}

std::string contexte(std::string_view texte, std::size_t debut, std::size_t premiere) {
  std::string r;
  std::size_t n = premiere;
  for (std::size_t i = debut; i < texte.size();) {
    const std::size_t fin = fin_de_ligne(texte, i);
    // The last byte of each line is dropped unseen, so texte must end with a line end; autour
    // ensures it by cutting the reference at the start of a line.
    std::string l = visible(texte.substr(i, fin - i - 1));
    if (l.size() > largeur_contexte) l = l.substr(0, largeur_contexte) + "...";
    r += ligne_numerotee(n++, l);
    i = fin;
  }
  return r;
}

// The start of the lines of context: up to lignes_d_avant lines before debut.
std::size_t debut_du_contexte(std::string_view texte, std::size_t debut, std::size_t& premiere) {
  std::size_t d = debut;
  for (std::size_t k = 0; k < lignes_d_avant && d > 0; ++k, --premiere) d = debut_de_ligne(texte, d - 1);
  return d;
}

// Returns: the first byte from which the bytes up to octet are at most
// place wide once visible.
std::size_t depuis_au_plus(std::string_view texte, std::size_t debut, std::size_t octet, std::size_t place) {
  std::size_t a = debut;
  // The whole width is measured once, then bytes are taken off from the left. The loop ends at
  // octet at the latest, where the width left is 0.
  for (std::size_t l = largeur(texte.substr(debut, octet - debut)); l > place; ++a) l -= largeur(texte.substr(a, 1));
  return a;
}

// Returns: the end of the bytes from octet on that are at most place wide
// once visible, short of fin.
std::size_t jusqu_au_plus(std::string_view texte, std::size_t octet, std::size_t fin, std::size_t place) {
  std::size_t b = octet;
  // A byte whose escape would not fit whole is left out, so no escape is split: with 2 places
  // left, \n is kept but \xE9 is not.
  for (std::size_t l = 0; b < fin && l + largeur(texte.substr(b, 1)) <= place; ++b) l += largeur(texte.substr(b, 1));
  return b;
}

// The line of one side that holds octet, cut to a window around it, its
// line end shown, or the end of the output; and a caret under octet.
std::string ligne_marquee(std::string_view texte, std::size_t ligne, std::size_t debut, std::size_t octet) {
  const std::size_t fin = fin_de_ligne(texte, debut);
  const std::size_t a = depuis_au_plus(texte, debut, octet, avant_l_octet);
  const std::size_t b = jusqu_au_plus(texte, octet, fin, apres_l_octet);
  std::string l = (a > debut ? "..." : "") + visible(texte.substr(a, octet - a));
  // Taken after the "..." and the escapes are in place, so the caret falls under the first
  // character shown for octet.
  const std::size_t colonne = l.size();
  l += visible(texte.substr(octet, b - octet));
  if (b < fin) l += "...";
  // True when the output stops on this line without a line end, or right at its start. Testing fin
  // == debut first also keeps texte[fin - 1] from being read on an empty output.
  const bool finit_la_sortie = fin == texte.size() && (fin == debut || texte[fin - 1] != '\n');
  if (finit_la_sortie && b == fin) l += (l.empty() ? "" : " ") + std::string(fin_de_la_sortie);
  // When the output stops at octet, the caret skips the space put before the label. For "ab"
  // against "abc", colonne is 2, the line reads "ab (fin de la sortie)" and the caret goes under
  // the parenthesis.
  const std::size_t sous = colonne + (octet == texte.size() && colonne > 0 ? 1 : 0);
  return ligne_numerotee(ligne, l) + std::string(marge(ligne).size() + sous, ' ') + "^\n";
}

// What the kind's line leaves unsaid: another exit status as well, or the
// output that a program stopped from outside never wrote.
std::string seconde_ligne(const essai& e) {
  if (e.e->g == genre::demarrage || e.e->g == genre::memoire) {
    return e.obtenu.erreurs.empty() ? ""
                                    : "Sa sortie d'erreur commence par :\n" + premieres_lignes(e.obtenu.erreurs, 12);
  }
  // Comes before the comparison of statuses because code holds an exit status only when f is
  // fin::statut.
  if (e.obtenu.f != fin::statut) return "Ce qu'il n'avait pas encore vide de ses tampons est perdu.\n";
  // A difference of genre::statut needs nothing here, since quoi already gives both statuses.
  if (e.e->g != genre::sortie || e.obtenu.code == e.attendu.code) return "";
  return "Il finit aussi avec le statut " + std::to_string(e.obtenu.code) + ", la reference avec le statut " +
         std::to_string(e.attendu.code) + ".\n";
}

std::string quoi(const constat& c) {
  const essai& e = c.e;
  const ecart& d = *e.e;
  switch (d.g) {
    case genre::delai:
      return "le programme ne finit pas en " + en_secondes(c.delai) + " ; il est arrete.";
    case genre::trop_long:
      return "le programme ecrit plus de " + std::to_string(e.sortie_max) +
             " octets sans finir, quand la reference en " + "ecrit " + std::to_string(e.attendu.sortie.size()) +
             " ; il est arrete.";
    case genre::signal:
      return "le programme est tue par le signal " + nom_du_signal(d.code) + ".";
    case genre::demarrage:
      return "le programme ne demarre pas : il finit avec le statut 127 sans rien ecrire, comme quand son "
             "chargeur echoue.";
    case genre::memoire:
      return "un assainisseur signale une erreur de memoire ou de calcul.";
    case genre::sortie:
      return "le programme ecrit autre chose que la reference.";
    case genre::statut:
      return "le programme finit avec le statut " + std::to_string(d.code) + ", la reference avec le statut " +
             std::to_string(e.attendu.code) + ".";
  }
  // With no default in the switch, a compiler can warn when a value of genre has no case.
  return "";
}

// "0 octet", "1 octet", "2 octets", as French counts.
std::string pluriel(std::size_t n, const char* mot) { return std::to_string(n) + " " + mot + (n > 1 ? "s" : ""); }

// A last line without its line end still counts: "a\nb" gives "2 lignes, 3 octets".
std::string taille_de(std::string_view entree) {
  auto lignes = static_cast<std::size_t>(std::count(entree.begin(), entree.end(), '\n'));
  if (!entree.empty() && entree.back() != '\n') ++lignes;
  return pluriel(lignes, "ligne") + ", " + pluriel(entree.size(), "octet");
}

std::string entree_la_plus_courte(const constat& c) {
  std::string r = "Entree la plus courte trouvee, en " + pluriel(c.essais, "essai") +
                  (c.achevee ? "" : " (le nombre d'essais permis est atteint)") + " : " + taille_de(c.e.entree) + "\n" +
                  lignes_saisies(c.e.entree);
  const std::string programme = pour_le_shell(c.commande);
  r += "Pour la rejouer : " + commande_printf(c.e.entree) + " | " + programme + "\n";
  // examiner empties minimum when the file could not be written, so the report does not point to
  // it then.
  if (c.minimum) r += "Elle est dans " + *c.minimum + " : " + programme + " < " + pour_le_shell({*c.minimum}) + "\n";
  return r;
}

std::string sorties(const essai& e) {
  // Outputs can be equal when only the ending differs, a status for instance; octet then marks no
  // place to show.
  if (e.attendu.sortie == e.obtenu.sortie) {
    return "Les sorties sont les memes (" + pluriel(e.attendu.sortie.size(), "octet") + ").\n";
  }
  return autour(e.attendu.sortie, e.obtenu.sortie, e.e->octet);
}

// A list of what may stay bare: any other byte, such as a space, $, * or one from 0x80 up, makes
// pour_le_shell quote the whole word.
bool simple_pour_le_shell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./=+-,:@%").find(c) != std::string_view::npos;
}

}  // namespace

position position_de(std::string_view texte, std::size_t octet) {
  const std::string_view avant = texte.substr(0, octet);
  const auto lignes = static_cast<std::size_t>(std::count(avant.begin(), avant.end(), '\n'));
  return {lignes + 1, octet - debut_de_ligne(texte, octet) + 1};
}

std::string visible(std::string_view octets) {
  std::string r;
  for (const char c : octets) r += visible_octet(c);
  return r;
}

// Unlike the context lines, these are never cut, since the reader may want to type them in again.
// "3\n\n5" shows 3, then (ligne vide), then 5 marked as having no line end.
std::string lignes_saisies(std::string_view entree) {
  if (entree.empty()) return "       (entree vide)\n";
  std::string r;
  std::size_t n = 1;
  for (std::size_t i = 0; i < entree.size(); ++n) {
    const std::size_t fin = fin_de_ligne(entree, i);
    const bool finie = entree[fin - 1] == '\n';
    std::string l = visible(entree.substr(i, fin - i - (finie ? 1 : 0)));
    if (l.empty()) l = "(ligne vide)";
    if (!finie) l += "   (sans fin de ligne)";
    r += marge(n) + l + "\n";
    i = fin;
  }
  return r;
}

// The input is itself the format that printf reads, inside single quotes, so it must get past both
// the shell and printf: % and the backslash are doubled for printf.
std::string commande_printf(std::string_view entree) {
  std::string r = entree.starts_with('-') ? "printf -- '" : "printf '";  // not an option
  for (const char c : entree) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again.
      r += "'\\''";
    } else if (c == '%') {
      r += "%%";
    } else if (c == '\\' || c == '\n' || c == '\r' || c == '\t' || (u >= 0x20 && u < 0x7F)) {
      r += visible_octet(c);
    } else {
      // Octal, because POSIX printf does not define \x in a format. 0xE9 gives \351; three digits
      // in every case keep a digit that follows out of the escape, so byte 1 then '7' gives \0017.
      r += '\\';
      r += static_cast<char>('0' + (u >> 6U));
      r += static_cast<char>('0' + ((u >> 3U) & 7U));
      r += static_cast<char>('0' + (u & 7U));
    }
  }
  return r + "'";
}

std::string pour_le_shell(const std::vector<std::string>& mots) {
  std::string r;
  for (const std::string& m : mots) {
    if (!r.empty()) r += ' ';
    // An empty word is quoted as well, or it would vanish from the command.
    if (!m.empty() && std::all_of(m.begin(), m.end(), simple_pour_le_shell)) {
      r += m;
      continue;
    }
    r += '\'';
    for (const char c : m) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    r += '\'';
  }
  return r;
}

std::string autour(std::string_view attendu, std::string_view obtenu, std::size_t octet) {
  const position p = position_de(attendu, octet);
  const std::size_t debut = debut_de_ligne(attendu, octet);
  std::size_t premiere = p.ligne;
  const std::size_t depuis = debut_du_contexte(attendu, debut, premiere);
  std::string r = "Les sorties different a l'octet " + std::to_string(octet + 1) + " (ligne " +
                  std::to_string(p.ligne) + ", colonne " + std::to_string(p.colonne) + ")";
  r += depuis < debut
           ? ", apres ces lignes, les memes des deux cotes :\n" + contexte(attendu.substr(0, debut), depuis, premiere)
           : " :\n";
  r += "La reference ecrit :\n" + ligne_marquee(attendu, p.ligne, debut, octet);
  // The reference's line number and start serve for the program too, since both outputs are the
  // same before octet.
  r += "Le programme ecrit :\n" + ligne_marquee(obtenu, p.ligne, debut, octet);
  return r;
}

std::string nom_du_signal(int s) {
  // The names come from the platform's constants, not from fixed numbers; a signal not listed is
  // shown by its number alone.
  static constexpr std::array<std::pair<int, std::string_view>, 12> noms{{
      {SIGSEGV, "SIGSEGV, acces a une adresse interdite"},
      {SIGABRT, "SIGABRT, abandon"},
      {SIGFPE, "SIGFPE, erreur de calcul, une division par zero par exemple"},
      {SIGBUS, "SIGBUS, erreur de bus"},
      {SIGILL, "SIGILL, instruction illegale"},
      {SIGKILL, "SIGKILL"},
      {SIGTERM, "SIGTERM"},
      {SIGPIPE, "SIGPIPE, ecriture dans un tube ferme"},
      {SIGXCPU, "SIGXCPU, temps de processeur epuise"},
      {SIGXFSZ, "SIGXFSZ, fichier trop grand"},
      {SIGTRAP, "SIGTRAP"},
      {SIGSYS, "SIGSYS, appel systeme invalide"},
  }};
  const auto* it = std::find_if(noms.begin(), noms.end(), [s](const auto& n) { return n.first == s; });
  const std::string numero = std::to_string(s);
  return it == noms.end() ? numero : numero + " (" + std::string(it->second) + ")";
}

std::string en_secondes(std::chrono::milliseconds d) {
  const auto ms = d.count();
  std::string r = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros: 1050 ms leaves 50, then "1050", then "050", and at last
    // "1,05 s". The remainder is not 0, so the loop below meets another digit before the text runs
    // out.
    std::string decimales = std::to_string(1000 + ms % 1000).substr(1);
    while (decimales.back() == '0') decimales.pop_back();
    r += "," + decimales;
  }
  return r + " s";
}

std::string en_tete(std::uint64_t graine, std::uint64_t sessions, const std::vector<std::string>& commande,
                    std::chrono::milliseconds delai, unsigned a_la_fois) {
  // commande must hold at least the program's name. Its arguments are set apart so that they are
  // not taken for other programs under test.
  std::string programme = pour_le_shell({commande.front()});
  if (commande.size() > 1) {
    programme += " (arguments : " + pour_le_shell({commande.begin() + 1, commande.end()}) + ")";
  }
  return "Graine " + std::to_string(graine) + " : " + pluriel(sessions, "session") + " de " + programme + ", " +
         en_secondes(delai) + " au plus chacune, " + std::to_string(a_la_fois) + " a la fois.\n";
}

std::string accord(std::uint64_t sessions) { return "Aucune difference en " + pluriel(sessions, "session") + ".\n"; }

std::string premieres_lignes(std::string_view texte, std::size_t n) {
  std::string r;
  for (std::size_t i = 0, k = 0; i < texte.size() && k < n; ++k) {
    const std::size_t fin = fin_de_ligne(texte, i);
    // The text may stop in the middle of a line, so the last byte is dropped only if it is a line
    // end, where contexte drops it in every case.
    std::string l = visible(texte.substr(i, fin - i - (texte[fin - 1] == '\n' ? 1 : 0)));
    if (l.size() > largeur_contexte) l = l.substr(0, largeur_contexte) + "...";
    r += "  " + l + "\n";
    i = fin;
  }
  return r;
}

std::string rapport(const constat& c) {
  // c.e.e must be set, as the parts read it without a test. seconde_ligne is either empty or ends
  // its own line, so the "\n" after it leaves one blank line both ways.
  return "Difference a la session " + std::to_string(c.session) + " : " + quoi(c) + "\n" + seconde_ligne(c.e) + "\n" +
         entree_la_plus_courte(c) + "\n" + sorties(c.e);
}
