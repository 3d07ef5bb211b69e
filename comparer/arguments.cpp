/*
 * Turns the words of a command line into settings, or into the message of the first error met.
 * lire_arguments gives the words to a lecteur, which reads the options from left to right and
 * looks each one up in two tables: textes for those that ask for a text, options for those that
 * change a setting. A reader from the second table checks its value, then stores it or returns a
 * message. The words left after the options become the program's command, and only then is the
 * combination of options and command checked.
 */
#include "arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

// In ASCII, which reads the same in a UTF-8 or an ISO 8859-1 terminal.
constexpr std::string_view aide =
    "Usage : uens-comparer [--sessions N] [--graine S] [--delai SECONDES]\n"
    "          [--memoire MIO] [--jobs N] [--asan] [--minimum FICHIER]\n"
    "          -- PROGRAMME [ARGUMENTS...]\n"
    "   ou : uens-comparer [options] [--cc CC] [--cflags OPTIONS] [--csv F]\n"
    "          [--junit F] [--html F] [--rapports DOSSIER] --classe DOSSIER\n"
    "   ou : uens-comparer --help | --version\n"
    "\n"
    "Lance PROGRAMME sur N sessions du menu de uens, chacune sur son entree\n"
    "standard, et compare sa sortie standard et son statut de sortie a ceux de\n"
    "uens, octet par octet. A la premiere session qui differe, montre la plus\n"
    "courte entree trouvee ou ils different encore. Avec --classe, fait de meme\n"
    "pour chaque etudiant de DOSSIER : un dossier de sources C, un fichier .c\n"
    "ou un programme pret a lancer.\n"
    "\n"
    "Options :\n"
    "  --sessions N       le nombre de sessions, de 1 a 1000000000 (1000)\n"
    "  --graine S         la graine des sessions, de 0 a 18446744073709551615 (1)\n"
    "  --delai SECONDES   le temps de chaque session, de 0,001 a 3600 (2)\n"
    "  --memoire MIO      la memoire du programme en Mio, 0 sans limite (512)\n"
    "  --jobs N           les sessions a la fois (un par processeur permis)\n"
    "  --asan             construit avec -fsanitize=address,undefined, sans limite\n"
    "                     de memoire, et lit les erreurs des assainisseurs\n"
    "  --minimum FICHIER  ecrit dans FICHIER la plus courte entree trouvee\n"
    "  --classe DOSSIER   compare chaque etudiant de DOSSIER\n"
    "  --cc CC            le compilateur ($CC, sinon cc)\n"
    "  --cflags OPTIONS   ses options (-O2 -std=c11)\n"
    "  --csv F            ecrit le bilan de la classe dans F, en CSV\n"
    "  --junit F          l'ecrit dans F, en XML JUnit\n"
    "  --html F           l'ecrit dans F, en une page HTML\n"
    "  --rapports DOSSIER ecrit NOM.txt et NOM.entree pour chaque etudiant\n"
    "  --help, --aide     affiche cette aide et termine\n"
    "  --version          affiche la version et termine\n"
    "Entre parentheses, la valeur sans l'option. Chaque option s'ecrit aussi\n"
    "--option=VALEUR. Apres --, ou des le premier mot qui n'est pas une option,\n"
    "tout est la commande du programme, ses options comprises.\n"
    "\n"
    "Statut de sortie : 0 si toutes les sessions s'accordent, pour chaque\n"
    "etudiant, 1 si une differe ou si un programme ne se construit pas, 2 sur\n"
    "une erreur, dite sur la sortie d'erreur.\n"
    "\n"
    "Manuel : man uens-comparer\n";

// The help's lines before its first blank one.
constexpr std::string_view usage = aide.substr(0, aide.find("\n\n") + 1);

namespace {

// These bounds are also written out in the readers' messages and in the help, so a change here
// must be made there too.
constexpr std::uint64_t sessions_max = 1'000'000'000;
constexpr double delai_max = 3600;
constexpr std::uint64_t memoire_max = std::uint64_t{1} << 20U;  // a tebibyte, in mebibytes

// Accepts digits alone: from_chars takes no leading space or plus sign, nor a minus for an
// unsigned type, and the comparison with the end refuses "12x". A number beyond 64 bits fails
// through ec.
std::optional<std::uint64_t> entier(std::string_view t) {
  std::uint64_t n = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return n;
}

// Seconds, with a decimal point or, as in French, a comma; to the millisecond.
std::optional<std::chrono::milliseconds> duree(std::string_view t) {
  std::string s(t);
  // Replaces the first comma only, so "1,2,3" becomes "1.2,3" and is refused below because reading
  // stops at the second one.
  if (const std::size_t virgule = s.find(','); virgule != std::string::npos) s[virgule] = '.';
  double secondes = 0;
  // The fixed format takes no exponent: "1e3" stops at the e and is refused.
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), secondes, std::chars_format::fixed);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  const auto ms = std::llround(secondes * 1000);
  // Written as a negation so that nan, which from_chars can read, is refused too: every comparison
  // with it is false. The lower bound applies after rounding: 0,0006 becomes 1 ms and passes,
  // 0,0004 becomes 0 and doesn't.
  if (!(secondes <= delai_max) || ms < 1) return std::nullopt;
  return std::chrono::milliseconds(ms);
}

// Each option's reading: sets its setting from v, or says what it expects.
using lecture_option = std::optional<std::string> (*)(reglages&, std::string_view);

// Like the other readers, it changes the setting only once the value has passed, and leaves it to
// option() to append the refused value to the message.
std::optional<std::string> lire_sessions(reglages& r, std::string_view v) {
  const auto n = entier(v);
  if (!n || *n < 1 || *n > sessions_max) return "--sessions attend un nombre de 1 a 1000000000";
  r.sessions = *n;
  return std::nullopt;
}

// The whole 64-bit range is allowed, so only the reading itself can fail.
std::optional<std::string> lire_graine(reglages& r, std::string_view v) {
  const auto n = entier(v);
  if (!n) return "--graine attend un entier de 0 a 18446744073709551615";
  r.graine = *n;
  return std::nullopt;
}

std::optional<std::string> lire_delai(reglages& r, std::string_view v) {
  const auto d = duree(v);
  if (!d) return "--delai attend une duree en secondes, de 0,001 a 3600";
  r.delai = *d;
  return std::nullopt;
}

// There is no lower bound to test, since 0 is a valid value that asks for no limit.
std::optional<std::string> lire_memoire(reglages& r, std::string_view v) {
  const auto n = entier(v);
  if (!n || *n > memoire_max) return "--memoire attend un nombre de mebioctets de 0 a 1048576";
  r.memoire_mio = *n;
  return std::nullopt;
}

std::optional<std::string> lire_minimum(reglages& r, std::string_view v) {
  if (v.empty()) return "--minimum attend un nom de fichier";
  r.minimum = std::string(v);
  return std::nullopt;
}

// Also ensures that the cast to unsigned in lire_jobs loses nothing.
constexpr unsigned jobs_max = 4096;

std::optional<std::string> lire_jobs(reglages& r, std::string_view v) {
  const auto n = entier(v);
  if (!n || *n < 1 || *n > jobs_max) return "--jobs attend un nombre de 1 a 4096";
  r.jobs = static_cast<unsigned>(*n);
  return std::nullopt;
}

// Sets champ, the setting of option nom, to v, which must not be empty.
std::optional<std::string> texte(std::optional<std::string>& champ, std::string_view v, std::string_view nom) {
  if (v.empty()) return std::string(nom) + " attend une valeur non vide";
  champ = std::string(v);
  return std::nullopt;
}

// Its options may be empty: --cflags "" builds with none.
std::optional<std::string> lire_cflags(reglages& r, std::string_view v) {
  r.cflags = std::string(v);
  return std::nullopt;
}

// The options that ask for a text alone.
constexpr std::array<std::pair<std::string_view, demande>, 3> textes{{
    {"--help", demande::aide},
    {"--aide", demande::aide},
    {"--version", demande::version},
}};

// The lambdas capture nothing, so they convert to plain function pointers; they tell texte which
// field to fill and which name to report. A null reader marks a flag, and option() sets asan for
// it without looking at the name, so another flag would need handling of its own there.
constexpr std::array<std::pair<std::string_view, lecture_option>, 14> options{{
    {"--sessions", lire_sessions},
    {"--graine", lire_graine},
    {"--delai", lire_delai},
    {"--memoire", lire_memoire},
    {"--minimum", lire_minimum},
    {"--jobs", lire_jobs},
    {"--classe", [](reglages& r, std::string_view v) { return texte(r.classe, v, "--classe"); }},
    {"--cc", [](reglages& r, std::string_view v) { return texte(r.cc, v, "--cc"); }},
    {"--cflags", lire_cflags},
    {"--csv", [](reglages& r, std::string_view v) { return texte(r.csv, v, "--csv"); }},
    {"--junit", [](reglages& r, std::string_view v) { return texte(r.junit, v, "--junit"); }},
    {"--html", [](reglages& r, std::string_view v) { return texte(r.html, v, "--html"); }},
    {"--rapports", [](reglages& r, std::string_view v) { return texte(r.rapports, v, "--rapports"); }},
    {"--asan", nullptr},  // a flag, without a value
}};

// The options that only a class uses.
constexpr std::array<std::string_view, 6> de_la_classe{"--cc", "--cflags", "--csv", "--junit", "--html", "--rapports"};

// Returns: the entry of table named nom, or its end.
auto trouver(const auto& table, std::string_view nom) {
  // Names must match in full; an abbreviation such as --job is unknown.
  return std::find_if(table.begin(), table.end(), [nom](const auto& x) { return x.first == nom; });
}

// Reads one command line in a single pass. It only views the caller's words, which must stay alive
// until lire returns; what it keeps from them in l_ is copied into strings.
class lecteur {
 public:
  explicit lecteur(std::span<const char* const> a) : a_(a) {}

  lecture_arguments lire() {
    while (i_ < a_.size() && !l_.erreur) {
      // Moves past the word before handling it, so that option() finds a separate value at i_.
      const std::string_view mot = a_[i_++];
      if (mot == "--") break;
      if (!mot.starts_with("--")) {
        // Steps back so that this word, the program's name, becomes the first of the command. A
        // word with a single dash, such as -x, also ends the options.
        --i_;
        break;
      }
      option(mot);
    }
    // A request for help or for the version returns before the checks below, and so needs no
    // program.
    if (l_.erreur || l_.r.d != demande::comparaison) return l_;
    for (; i_ < a_.size(); ++i_) l_.r.commande.emplace_back(a_[i_]);
    // Checked once all the options are read, because --classe may come after the options that
    // depend on it.
    if (l_.r.classe) {
      if (!l_.r.commande.empty()) l_.erreur = "--classe ne prend pas de programme : " + l_.r.commande.front();
    } else if (!de_la_classe_vue_.empty()) {
      l_.erreur = de_la_classe_vue_ + " ne sert qu'avec --classe";
    } else if (l_.r.commande.empty()) {
      l_.erreur = "il manque le programme a comparer";
    }
    return l_;
  }

 private:
  // Handles one word starting with --, in the form --jobs=4 or --jobs 4. An option given twice
  // keeps its last value, as each reader overwrites the setting.
  void option(std::string_view mot) {
    const std::size_t egal = mot.find('=');
    // Without an equals sign egal is npos, and substr then returns the whole word.
    const std::string_view nom = mot.substr(0, egal);
    if (const auto* t = trouver(textes, nom); t != textes.end()) {
      if (egal == std::string_view::npos) {
        l_.r.d = t->second;
        // Ends the reading at once: in --help --inconnue, the second word is never examined. An
        // error before --help has already stopped the loop.
        i_ = a_.size();
      } else {
        l_.erreur = std::string(nom) + " n'attend pas de valeur";
        if (egal + 1 < mot.size()) *l_.erreur += " : " + std::string(mot.substr(egal + 1));
      }
      return;
    }
    const auto* o = trouver(options, nom);
    // Keeps the first such option only, to name it in the error if --classe never comes.
    if (o != options.end() && std::find(de_la_classe.begin(), de_la_classe.end(), nom) != de_la_classe.end() &&
        de_la_classe_vue_.empty()) {
      de_la_classe_vue_ = std::string(nom);
    }
    if (o == options.end()) {
      l_.erreur = "option inconnue : " + std::string(mot);
    } else if (o->second == nullptr) {
      if (egal != std::string_view::npos) {
        l_.erreur = std::string(nom) + " n'attend pas de valeur";
      } else {
        l_.r.asan = true;
      }
    } else if (egal == std::string_view::npos && i_ == a_.size()) {
      l_.erreur = std::string(nom) + " attend une valeur";
    } else {
      // The next word is taken whatever it looks like: --csv --html names a file "--html". With
      // --jobs= the value is empty, and the reader decides whether that is allowed.
      const std::string_view v = egal == std::string_view::npos ? std::string_view(a_[i_++]) : mot.substr(egal + 1);
      l_.erreur = o->second(l_.r, v);
      // Completes the message with the refused value: --jobs 0 gives "--jobs attend un nombre de 1
      // a 4096 : 0".
      if (l_.erreur && !v.empty()) *l_.erreur += " : " + std::string(v);
    }
  }

  std::span<const char* const> a_;
  // The next word to read, shared by lire and option(), which moves it past a separate value.
  std::size_t i_ = 0;
  // Filled as the words are read; once its erreur is set, the loop in lire reads no further
  // option.
  lecture_arguments l_;
  std::string de_la_classe_vue_;  // the first option of a class given
};

}  // namespace

lecture_arguments lire_arguments(std::span<const char* const> arguments) { return lecteur(arguments).lire(); }
