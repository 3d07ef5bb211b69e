/*
 * Finds the students in a class folder, builds their C sources and names the verdicts. lire_classe
 * sorts each entry into a student or an entry left out with its reason. compilateur makes the
 * start of the command once for the class, and construire completes it for one student and runs
 * it. A compile error comes back in the construction, whereas a compiler that cannot be found
 * throws. verdict_de and mot then turn a kind of difference into the word that the outputs share.
 */
#include "classe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "enfant.h"

namespace fs = std::filesystem;

namespace {

// The size test refuses a file named just ".c", which would leave a student with an empty name.
bool finit_par_c(std::string_view nom) { return nom.size() > 2 && nom.ends_with(".c"); }

// Returns: the .c files of a folder, by name.
std::vector<std::string> sources_de(const std::string& dossier) {
  // A folder that cannot be opened gives an empty list, as one without .c files does. The sort is
  // needed because a directory is read in no set order, and the compiler's command should not vary
  // with it.
  std::vector<std::string> r;
  std::error_code e;
  for (const fs::directory_entry& f : fs::directory_iterator(dossier, e)) {
    std::error_code e2;
    if (finit_par_c(f.path().filename().string()) && f.is_regular_file(e2)) r.push_back(f.path().string());
  }
  std::sort(r.begin(), r.end());
  return r;
}

// Cuts at blanks alone: quotes and backslashes have no special meaning, so an option that holds a
// space cannot be written. "gcc  -m32" gives gcc and -m32, and a text of blanks gives no word.
std::vector<std::string> mots_de(std::string_view texte) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < texte.size();) {
    const std::size_t debut = texte.find_first_not_of(" \t\n", i);
    if (debut == std::string_view::npos) break;
    const std::size_t fin = std::min(texte.find_first_of(" \t\n", debut), texte.size());
    r.emplace_back(texte.substr(debut, fin - debut));
    i = fin;
  }
  return r;
}

}  // namespace

lecture_classe lire_classe(const std::string& dossier) {
  lecture_classe l;
  std::error_code e;
  if (!fs::is_directory(dossier, e)) {
    l.erreur = "pas un dossier : " + dossier;
    return l;
  }
  fs::directory_iterator it(dossier, e);
  if (e) {
    l.erreur = "dossier illisible : " + dossier + " (" + e.message() + ")";
    return l;
  }
  for (; it != fs::directory_iterator(); it.increment(e)) {
    if (e) {
      l.erreur = "dossier illisible : " + dossier + " (" + e.message() + ")";
      return l;
    }
    const std::string nom = it->path().filename().string();
    const std::string chemin = it->path().string();
    struct stat s {};
    // stat follows symbolic links, so a link counts as what it points to, and a broken one is left
    // out as unreadable.
    if (stat(chemin.c_str(), &s) != 0) {
      l.ecartees.push_back({nom, "illisible"});
    } else if (S_ISDIR(s.st_mode)) {
      if (sources_de(chemin).empty()) {
        l.ecartees.push_back({nom, "dossier sans fichier .c"});
      } else {
        l.eleves.push_back({nom, chemin, sorte_d_eleve::sources});
      }
    } else if (!S_ISREG(s.st_mode)) {
      l.ecartees.push_back({nom, "ni dossier ni fichier"});
    } else if (finit_par_c(nom)) {
      l.eleves.push_back({nom.substr(0, nom.size() - 2), chemin, sorte_d_eleve::source});
    } else if (access(chemin.c_str(), X_OK) == 0) {
      l.eleves.push_back({nom, chemin, sorte_d_eleve::programme});
    } else {
      l.ecartees.push_back({nom, "ni sources C ni programme"});
    }
  }
  std::sort(l.eleves.begin(), l.eleves.end(), [](const eleve& a, const eleve& b) { return a.nom < b.nom; });
  std::sort(l.ecartees.begin(), l.ecartees.end(), [](const ecartee& a, const ecartee& b) { return a.nom < b.nom; });
  // A folder a.c and a file a.c name the same student.
  for (std::size_t i = 1; i < l.eleves.size(); ++i) {
    // Equal names are neighbours after the sort. A folder a and a file a.c both give the name a;
    // the second of the pair is left out under its path, since the name would not tell them apart.
    if (l.eleves[i].nom == l.eleves[i - 1].nom) {
      l.ecartees.push_back({l.eleves[i].chemin, "meme nom qu'un autre etudiant : " + l.eleves[i].nom});
      // The step back cancels the loop's increment, so the student that moves into this place is
      // compared too. In a, a, b, i goes from 1 to 0 and back to 1, where b meets the a that was
      // kept.
      l.eleves.erase(l.eleves.begin() + static_cast<std::ptrdiff_t>(i--));
    }
  }
  return l;
}

std::vector<std::string> compilateur(const std::optional<std::string>& cc, const std::optional<std::string>& cflags,
                                     bool asan) {
  const char* env = std::getenv("CC");
  // An empty CC counts as unset. If the chosen text holds only blanks, the next line falls back to
  // cc, so the result always has the first word that construire reads.
  std::vector<std::string> r = mots_de(cc ? *cc : env != nullptr && *env != '\0' ? env : "cc");
  if (r.empty()) r.emplace_back("cc");
  // An empty cflags is still a choice: it gives no options rather than the default ones.
  const std::vector<std::string> options = mots_de(cflags ? *cflags : "-O2 -std=c11");
  r.insert(r.end(), options.begin(), options.end());
  if (asan) r.insert(r.end(), {"-fsanitize=address,undefined", "-fno-omit-frame-pointer", "-g"});
  return r;
}

construction construire(const eleve& e, const std::vector<std::string>& cc, const std::string& sortie,
                        std::chrono::milliseconds delai) {
  construction c;
  c.commande = cc;
  // An absolute path starts with a slash, so the compiler cannot take a file whose name begins
  // with a dash for an option.
  const auto absolu = [](const std::string& p) { return fs::absolute(p).string(); };
  if (e.sorte == sorte_d_eleve::sources) c.commande.push_back("-I" + absolu(e.chemin));
  c.commande.insert(c.commande.end(), {"-o", sortie});
  if (e.sorte == sorte_d_eleve::sources) {
    for (const std::string& s : sources_de(e.chemin)) c.commande.push_back(absolu(s));
  } else {
    c.commande.push_back(absolu(e.chemin));
  }
  // The mathematics library, which a C program links with by name.
  c.commande.emplace_back("-lm");
  const std::optional<std::string> chemin = trouver_programme(cc.front());
  if (!chemin) throw lancement_impossible("compilateur introuvable : " + cc.front());
  constexpr std::size_t messages_max = std::size_t{1} << 20U;
  const issue i = executer({.chemin = *chemin, .arguments = c.commande}, "",
                           {.delai = delai, .sortie_max = messages_max, .memoire = 0});
  c.messages = i.erreurs + i.sortie;
  // Status 0 is not enough: options such as -c or -fsyntax-only also end well but leave no program
  // to run.
  c.reussie = i.f == fin::statut && i.code == 0 && access(sortie.c_str(), X_OK) == 0;
  if (i.f == fin::delai) c.messages += "(le compilateur ne finit pas a temps)\n";
  return c;
}

// These words go into the XML, HTML and CSV without escaping, so a new one must hold no special
// character.
std::string_view mot(verdict v) {
  switch (v) {
    case verdict::identique:
      return "identique";
    case verdict::different:
      return "different";
    case verdict::signal:
      return "signal";
    case verdict::delai:
      return "delai";
    case verdict::compilation:
      return "compilation";
    case verdict::memoire:
      return "memoire";
    case verdict::demarrage:
      return "demarrage";
  }
  return "";
}

// Too much output, other bytes and another exit status all become different. identique and
// compilation never come from here, as neither is a kind of difference between two runs.
verdict verdict_de(genre g) {
  switch (g) {
    case genre::delai:
      return verdict::delai;
    case genre::signal:
      return verdict::signal;
    case genre::memoire:
      return verdict::memoire;
    case genre::demarrage:
      return verdict::demarrage;
    case genre::trop_long:
    case genre::sortie:
    case genre::statut:
      break;
  }
  return verdict::different;
}
