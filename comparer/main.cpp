// uens-comparer: runs a student's program beside uens on many sessions and
// shows the shortest input where they differ. Exit status 0 when every
// session agrees, 1 on a difference, 2 on a usage error or a program that
// cannot be started. --help and --version write their text alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string_view>
#include <utility>

#include "arguments.h"
#include "bilans.h"
#include "campagne.h"
#include "classe.h"
#include "enfant.h"
#include "interruption.h"
#include "parallele.h"
#include "rapport.h"

namespace {

constexpr int accord_complet = 0;
constexpr int difference = 1;
constexpr int echec = 2;

constexpr std::string_view version = "uens-comparer " UENS_VERSION "\n";

int refuser(const std::string& message) {
  std::cerr << "uens-comparer: " << message << '\n';
  return echec;
}

// Effects: opens /dev/null on whichever of the standard descriptors is
// closed, so that no pipe made later takes its number. Returns: whether
// standard output was open.
bool ouvrir_les_standards() {
  bool sortie = true;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    if (fd == STDOUT_FILENO) sortie = false;
    (void)open("/dev/null", O_RDWR);
  }
  return sortie;
}

const std::string ecriture_impossible = "erreur d'ecriture sur la sortie standard";

// Effects: writes texte on standard output, or says that it could not.
// Returns: the exit status.
int repondre(std::string_view texte) {
  std::cout << texte << std::flush;
  return std::cout ? accord_complet : refuser(ecriture_impossible);
}

bool ecrire_fichier(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  f.close();
  return static_cast<bool>(f);
}

// How one program's check ended: the text after its header, and its bilan.
struct examen {
  std::string texte;
  bilan b;
};

// Effects: checks c's program on the sessions of r, writing its shortest
// input to minimum if it differs. Throws: lancement_impossible, interrompu.
examen examiner(const reglages& r, const conditions& c, const std::optional<std::string>& minimum, unsigned fils) {
  const std::optional<divergence> d = parcourir(c, r.graine, r.sessions, fils);
  if (!d) return {accord(r.sessions), {.nom = {}, .v = verdict::identique, .sessions = r.sessions}};
  plus_courte p = reduire_divergence(c, *d, fils);
  constat k{.commande = c.p.arguments,
            .session = d->session,
            .essais = p.r.essais,
            .achevee = p.r.achevee,
            .delai = r.delai,
            .minimum = minimum,
            .e = std::move(p.e)};
  if (k.minimum && !ecrire_fichier(*k.minimum, k.e.entree)) {
    std::cerr << "uens-comparer: impossible d'ecrire " << *k.minimum << '\n';
    k.minimum.reset();
  }
  const std::string& entree = k.e.entree;
  auto lignes = static_cast<std::size_t>(std::count(entree.begin(), entree.end(), '\n'));
  if (!entree.empty() && entree.back() != '\n') ++lignes;
  const ecart& x = *k.e.e;
  const bool octets = x.g == genre::sortie || x.g == genre::memoire || x.g == genre::trop_long;
  std::optional<std::size_t> octet;
  if (octets && k.e.attendu.sortie != k.e.obtenu.sortie) octet = x.octet + 1;
  std::string texte = rapport(k);
  return {std::move(texte),
          {.nom = {},
           .v = verdict_de(x.g),
           .sessions = d->session,
           .lignes = lignes,
           .octet = octet,
           .rapport = {},
           .e = std::move(k.e)}};
}

conditions conditions_de(const reglages& r, programme p) {
  if (r.asan) p.environnement.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  // AddressSanitizer reserves terabytes of addresses and cannot start under a limit.
  return {.p = std::move(p), .delai = r.delai, .memoire = r.asan ? 0 : r.memoire_mio << 20U, .assainisseurs = r.asan};
}

unsigned fils_de(const reglages& r) { return r.jobs != 0 ? r.jobs : fils_disponibles(); }

// Effects: warns that the words after the program that are programs too
// are its arguments, not programs checked.
void avertir_des_autres_programmes(const std::vector<std::string>& commande) {
  for (std::size_t i = 1; i < commande.size(); ++i) {
    struct stat s {};
    const std::string& a = commande[i];
    if (a.starts_with('-') || stat(a.c_str(), &s) != 0 || !S_ISREG(s.st_mode) || access(a.c_str(), X_OK) != 0) {
      continue;
    }
    std::cerr << "uens-comparer: attention : seul " << commande.front() << " est compare ; " << a
              << " est l'un de ses arguments. Pour comparer plusieurs programmes : --classe DOSSIER\n";
  }
}

int verifier(const reglages& r, programme p) {
  avertir_des_autres_programmes(r.commande);
  const conditions c = conditions_de(r, std::move(p));
  const unsigned fils = fils_de(r);
  std::cout << en_tete(r.graine, r.sessions, r.commande, r.delai, fils) << std::flush;
  if (!std::cout) return refuser(ecriture_impossible);
  try {
    const examen x = examiner(r, c, r.minimum, fils);
    std::cout << x.texte << std::flush;
    if (!std::cout) return refuser(ecriture_impossible);
    return x.b.v == verdict::identique ? accord_complet : difference;
  } catch (const lancement_impossible& e) {
    return refuser(std::string("impossible de lancer le programme : ") + e.what());
  } catch (const interrompu&) {
    retirer_le_dossier_du_fil();
    finir_par_le_signal_note();
  } catch (const std::exception& e) {
    // A thread or memory that the checker itself could not have.
    return refuser(e.what());
  }
}

// The folder that a class's programs are built in, removed when it goes.
class atelier {
 public:
  atelier() {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/uens-comparer-classe.XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp " + modele + ": " + std::strerror(errno));
    chemin_ = std::move(modele);
  }
  atelier(const atelier&) = delete;
  atelier& operator=(const atelier&) = delete;
  ~atelier() { vider(); }
  void vider() noexcept {
    std::error_code e;
    std::filesystem::remove_all(chemin_, e);
  }
  [[nodiscard]] const std::string& chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

// The lines of a compiler's messages shown in a report.
constexpr std::size_t lignes_du_compilateur = 20;

// Effects: builds every student that needs it, fils at a time.
std::vector<std::optional<construction>> construire_tout(const reglages& r, const std::vector<eleve>& eleves,
                                                         const atelier& a, unsigned fils) {
  const std::vector<std::string> cc = compilateur(r.cc, r.cflags, r.asan);
  constexpr std::chrono::seconds delai_de_compilation{120};
  std::vector<std::optional<construction>> c(eleves.size());
  (void)premier_vrai(eleves.size(), fils, [&](std::size_t i) {
    if (eleves[i].sorte != sorte_d_eleve::programme) {
      c[i] = construire(eleves[i], cc, a.chemin() + "/" + std::to_string(i), delai_de_compilation);
    }
    return false;
  });
  return c;
}

bilan compilation_ratee(const eleve& e, const construction& c) {
  std::vector<std::string> commande = c.commande;
  // Its program's name in the folder of the build, which is gone.
  const auto o = std::find(commande.begin(), commande.end(), "-o");
  if (o != commande.end() && o + 1 != commande.end()) *(o + 1) = e.nom;
  std::string t = "Le programme ne se construit pas : " + pour_le_shell(commande) + "\n";
  if (!c.messages.empty())
    t += "Le compilateur ecrit d'abord :\n" + premieres_lignes(c.messages, lignes_du_compilateur);
  return {.nom = e.nom, .v = verdict::compilation, .sessions = 0, .rapport = std::move(t)};
}

std::string en_tete_de_classe(const reglages& r, std::size_t eleves, unsigned fils) {
  return "Graine " + std::to_string(r.graine) + " : " + std::to_string(r.sessions) +
         (r.sessions > 1 ? " sessions" : " session") + " pour chacun des " + std::to_string(eleves) + " etudiants de " +
         pour_le_shell({*r.classe}) + ", " + en_secondes(r.delai) + " au plus chacune, " + std::to_string(fils) +
         " a la fois.\n";
}

// Effects: writes what the options ask for of the class; says which file could not be.
// Returns: whether all could be written.
bool ecrire_les_bilans(const reglages& r, const std::vector<bilan>& b) {
  bool tout = true;
  const auto fichier = [&tout](const std::optional<std::string>& chemin, const std::string& octets) {
    if (chemin && !ecrire_fichier(*chemin, octets)) {
      std::cerr << "uens-comparer: impossible d'ecrire " << *chemin << '\n';
      tout = false;
    }
  };
  const std::string titre = "uens-comparer " + *r.classe;
  fichier(r.csv, en_csv(b));
  fichier(r.junit, en_junit(b, titre));
  fichier(r.html, en_html(b, titre));
  if (r.rapports) {
    std::error_code e;
    std::filesystem::create_directories(*r.rapports, e);
    for (const bilan& x : b) {
      const std::string base = *r.rapports + "/" + x.nom;
      fichier(base + ".txt", x.rapport);
      if (x.e) fichier(base + ".entree", x.e->entree);
    }
  }
  return tout;
}

// Effects: tells on standard error, when it is a terminal, which student runs.
void progression(std::size_t k, std::size_t n, const std::string& nom) {
  if (isatty(STDERR_FILENO) == 0) return;
  std::cerr << "\r\033[K" << k << "/" << n << " " << nom << std::flush;
  if (k == n && nom.empty()) std::cerr << "\r\033[K" << std::flush;
}

int verifier_la_classe(const reglages& r) {
  const lecture_classe l = lire_classe(*r.classe);
  if (l.erreur) return refuser(*l.erreur);
  for (const ecartee& e : l.ecartees) std::cerr << "uens-comparer: ignore " << e.nom << " : " << e.raison << '\n';
  if (l.eleves.empty()) return refuser("aucun etudiant dans " + *r.classe);
  const unsigned fils = fils_de(r);
  try {
    atelier a;
    std::cout << en_tete_de_classe(r, l.eleves.size(), fils) << std::flush;
    if (!std::cout) return refuser(ecriture_impossible);
    const std::vector<std::optional<construction>> c = construire_tout(r, l.eleves, a, fils);
    std::vector<bilan> bilans;
    for (std::size_t i = 0; i < l.eleves.size(); ++i) {
      const eleve& e = l.eleves[i];
      progression(i, l.eleves.size(), e.nom);
      bilan b;
      if (c[i] && !c[i]->reussie) {
        b = compilation_ratee(e, *c[i]);
      } else {
        // A program built here is named as its student would call it, to replay it.
        const std::string chemin = c[i] ? a.chemin() + "/" + std::to_string(i) : e.chemin;
        const std::string nom = c[i] ? "./" + e.nom : e.chemin;
        const conditions k = conditions_de(r, {.chemin = chemin, .arguments = {nom}});
        const std::string tete = en_tete(r.graine, r.sessions, {nom}, r.delai, fils);
        try {
          examen x = examiner(r, k, std::nullopt, fils);
          b = std::move(x.b);
          b.rapport = tete + x.texte;
        } catch (const lancement_impossible& m) {
          b = {.nom = {},
               .v = verdict::demarrage,
               .sessions = 1,
               .rapport = tete + "Le programme ne demarre pas : " + std::string(m.what()) + "\n"};
        }
        b.nom = e.nom;
      }
      std::cout << ligne_de(b) << std::flush;
      bilans.push_back(std::move(b));
    }
    progression(l.eleves.size(), l.eleves.size(), "");
    std::cout << '\n' << tableau(bilans) << std::flush;
    const bool fichiers = ecrire_les_bilans(r, bilans);
    if (!std::cout) return refuser(ecriture_impossible);
    if (!fichiers) return echec;
    const bool tous =
        std::all_of(bilans.begin(), bilans.end(), [](const bilan& b) { return b.v == verdict::identique; });
    return tous ? accord_complet : difference;
  } catch (const interrompu&) {
    retirer_le_dossier_du_fil();
    finir_par_le_signal_note();
  } catch (const std::exception& e) {
    return refuser(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> mots(argv, static_cast<std::size_t>(argc));
  const bool sortie_ouverte = ouvrir_les_standards();
  // POSIX allows a start with no argv[0] (Linux gives an empty one): nothing to read.
  if (mots.empty()) return refuser("lance sans nom de programme");
  const lecture_arguments a = lire_arguments(std::span<const char* const>(mots.subspan(1)));
  if (a.erreur) return refuser(*a.erreur + '\n' + std::string(usage) + "Pour l'aide : uens-comparer --help");
  switch (a.r.d) {
    case demande::aide:
      return repondre(aide);
    case demande::version:
      return repondre(version);
    case demande::comparaison:
      break;
  }
  if (!sortie_ouverte) return refuser("la sortie standard est fermee : le rapport ne peut etre ecrit");
  if (!intercepter_interruptions()) return refuser("impossible d'intercepter les interruptions");
  if (a.r.classe) return verifier_la_classe(a.r);
  const std::optional<std::string> chemin = trouver_programme(a.r.commande.front());
  if (!chemin) return refuser("programme introuvable ou non executable : " + a.r.commande.front());
  return verifier(a.r, {.chemin = *chemin, .arguments = a.r.commande});
}
