// The trace of a traced build: replayed from the memory of the rings before
// an operation, its steps give memory as it is after, field for field, each
// write starting from the value memory held, each read finding it, and no
// node used once released. Each step's frames name the source's own lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ens_dch.h"
#include "ens_dch_trace.h"
#include "outils.h"

namespace {

using ens_dch::trace::champ;

struct cadre {
  std::string fonction;
  std::string fichier;
  std::uint_least32_t ligne;
};

struct pas {
  std::uintptr_t adresse;
  champ c;
  std::uintptr_t avant;
  std::uintptr_t apres;
  std::vector<cadre> pile{};                                        // outermost first
  std::vector<std::pair<std::string, std::uintptr_t>> variables{};  // innermost frame's first
};

std::vector<pas> pas_faits;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the hook's record

}  // namespace

extern "C" void ens_dch_trace(const maillon* n, int c, std::uintptr_t avant, std::uintptr_t apres,
                              const ens_dch::trace::cadre* pile) noexcept {
  std::vector<cadre> cadres;
  for (const ens_dch::trace::cadre* f = pile; f != nullptr; f = f->appelant) {
    cadres.push_back({f->fonction, f->fichier, f->ligne});
  }
  std::reverse(cadres.begin(), cadres.end());
  std::vector<std::pair<std::string, std::uintptr_t>> variables;
  for (const ens_dch::trace::cadre* f = pile; f != nullptr; f = f->appelant) {
    for (const ens_dch::trace::variable* v = f->variables; v != nullptr; v = v->suivante) {
      variables.emplace_back(v->nom, v->lire(v->lieu));
    }
  }
  pas_faits.push_back(
      {ens_dch::trace::adresse(n), static_cast<champ>(c), avant, apres, std::move(cadres), std::move(variables)});
}

namespace {

// A node as memory holds it; a field not yet written is empty.
struct champs {
  std::optional<std::uintptr_t> prec, val, suiv;
};
using memoire = std::map<std::uintptr_t, champs>;

void lire_anneau(const maillon* s, memoire& m) {
  if (s == nullptr) return;
  const maillon* n = s;
  do {
    m[ens_dch::trace::adresse(n)] = {ens_dch::trace::adresse(n->prec), n->val, ens_dch::trace::adresse(n->suiv)};
    n = n->suiv;
  } while (n != s);
}

// Effects: applies the steps to m, checking that each write starts from what
// m holds and touches only a node alive.
void rejouer(const std::vector<pas>& etapes, memoire& m) {
  for (std::size_t i = 0; i < etapes.size(); ++i) {
    const pas& p = etapes[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (p.c == champ::cree) {
      ASSERT_FALSE(m.contains(p.adresse)) << "a node made twice";
      m[p.adresse] = {};
      continue;
    }
    if (p.c == champ::teste) continue;
    ASSERT_TRUE(m.contains(p.adresse)) << "a step on a node that is not alive";
    if (p.c == champ::libere) {
      m.erase(p.adresse);
      continue;
    }
    const champ ecrit = p.c == champ::lit ? static_cast<champ>(p.avant) : p.c;
    std::optional<std::uintptr_t>& f =
        ecrit == champ::prec ? m[p.adresse].prec : (ecrit == champ::val ? m[p.adresse].val : m[p.adresse].suiv);
    if (p.c == champ::lit) {
      EXPECT_EQ(f, p.apres) << "a read that finds another value than memory holds";
      continue;
    }
    EXPECT_EQ(f.value_or(0), p.avant) << "the value before the write";
    f = p.apres;
  }
}

// Requires: every ring in s is alive. Effects: checks that m holds each
// node of each ring of s with its fields as memory has them.
void comme_en_memoire(const memoire& m, const std::vector<const maillon*>& anneaux) {
  memoire vraie;
  for (const maillon* s : anneaux) lire_anneau(s, vraie);
  for (const auto& [adresse, f] : vraie) {
    ASSERT_TRUE(m.contains(adresse)) << "a node of a ring missing from the replay";
    EXPECT_EQ(m.at(adresse).prec, f.prec);
    EXPECT_EQ(m.at(adresse).val, f.val);
    EXPECT_EQ(m.at(adresse).suiv, f.suiv);
  }
}

struct cas_trace {
  const char* nom;
  const char* fonction;  // the library's function that the operation calls
  std::vector<std::uint16_t> a;
  std::vector<std::uint16_t> b;
  // The operation, on a (which it may change or release) and b; returns the
  // rings alive after it, the result first.
  std::function<std::vector<ens>(ens&, ens)> operation;
};

void PrintTo(const cas_trace& c, std::ostream* os) { *os << c.nom; }

class Trace : public testing::TestWithParam<cas_trace> {};

// Effects: keeps in m what a's and b's rings hold, then runs c's operation
// on them, the rings alive after it put in vivants. Returns: its steps.
std::vector<pas> tracer_cas(const cas_trace& c, ens a, ens b, memoire& m, std::vector<ens>& vivants) {
  lire_anneau(a, m);
  lire_anneau(b, m);
  pas_faits.clear();
  vivants = c.operation(a, b);
  return pas_faits;
}

TEST_P(Trace, LeRejeuDonneLaMemoireApres) {
  const cas_trace& c = GetParam();
  const garde b(construire(c.b));
  memoire m;
  std::vector<ens> vivants;
  const std::vector<pas> etapes = tracer_cas(c, construire(c.a), b.s, m, vivants);
  rejouer(etapes, m);
  std::vector<const maillon*> tous(vivants.begin(), vivants.end());
  tous.push_back(b.s);
  comme_en_memoire(m, tous);
  std::size_t noeuds = 0;
  for (const maillon* s : tous) noeuds += avant(s).size();
  EXPECT_EQ(m.size(), noeuds) << "the replay keeps a node that no ring holds";
  for (const ens s : vivants) {
    EXPECT_TRUE(valide(s));
    detr(s);
  }
}

std::vector<ens> seul(ens s) { return {s}; }

INSTANTIATE_TEST_SUITE_P(
    Cas, Trace,
    testing::Values(cas_trace{"ins_dans_le_vide", "ins", {}, {}, [](ens& a, ens) { return seul(ins(a, 9)); }},
                    cas_trace{"ins_dans_un", "ins", {4}, {}, [](ens& a, ens) { return seul(ins(a, 9)); }},
                    cas_trace{"ins_dans_plusieurs", "ins", {1, 2, 3}, {}, [](ens& a, ens) { return seul(ins(a, 9)); }},
                    cas_trace{"supp_de_la_tete", "supp", {1, 2, 3}, {}, [](ens& a, ens) { return seul(supp(a, 3)); }},
                    cas_trace{"supp_d_un_autre", "supp", {1, 2, 3}, {}, [](ens& a, ens) { return seul(supp(a, 2)); }},
                    cas_trace{"supp_du_seul", "supp", {5}, {}, [](ens& a, ens) { return seul(supp(a, 5)); }},
                    cas_trace{"supp_d_un_absent", "supp", {1, 2}, {}, [](ens& a, ens) { return seul(supp(a, 7)); }},
                    cas_trace{"detr",
                              "detr",
                              {1, 2, 3},
                              {},
                              [](ens& a, ens) {
                                detr(a);
                                return std::vector<ens>{};
                              }},
                    cas_trace{"ref",
                              "ref",
                              {1},
                              {},
                              [](ens& a, ens) {
                                return std::vector<ens>{ref(), a};
                              }},
                    cas_trace{"unio",
                              "unio",
                              {1, 2, 3},
                              {3, 4, 5},
                              [](ens& a, ens b) {
                                return std::vector<ens>{unio(a, b), a};
                              }},
                    cas_trace{"inter",
                              "inter",
                              {1, 2, 3},
                              {3, 2, 9},
                              [](ens& a, ens b) {
                                return std::vector<ens>{inter(a, b), a};
                              }},
                    cas_trace{"diff_avec_doubles",
                              "diff",
                              {1, 2, 1, 4, 2},
                              {2, 1, 2},
                              [](ens& a, ens b) {
                                return std::vector<ens>{diff(a, b), a};
                              }},
                    cas_trace{"comp",
                              "comp",
                              {1, 2, 50},
                              {},
                              [](ens& a, ens) {
                                return std::vector<ens>{comp(a), a};
                              }},
                    cas_trace{"diff_sans_doubles",
                              "diff",
                              {1, 2, 3, 4},
                              {4, 2},
                              [](ens& a, ens b) {
                                return std::vector<ens>{diff(a, b), a};
                              }},
                    cas_trace{"diff_doubles_longs",
                              "diff",
                              std::vector<std::uint16_t>(40, 7),
                              {3, 7, 7, 1, 7, 2, 7, 7, 5, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
                              [](ens& a, ens b) {
                                return std::vector<ens>{diff(a, b), a};
                              }},
                    cas_trace{"sing", "sing", {}, {}, [](ens&, ens) { return seul(sing(4)); }},
                    cas_trace{"app_tenu",
                              "app",
                              {1, 2, 3},
                              {},
                              [](ens& a, ens) {
                                EXPECT_TRUE(app(a, 2));
                                return seul(a);
                              }},
                    cas_trace{"app_absent",
                              "app",
                              {1, 2, 3},
                              {},
                              [](ens& a, ens) {
                                EXPECT_FALSE(app(a, 6));
                                return seul(a);
                              }},
                    cas_trace{"card",
                              "card",
                              {1, 2, 3},
                              {},
                              [](ens& a, ens) {
                                EXPECT_EQ(card(a), 3);
                                return seul(a);
                              }},
                    cas_trace{"aff",
                              "aff",
                              {1, 2, 3},
                              {},
                              [](ens& a, ens) {
                                EXPECT_EQ(texte(a), "[ 1 2 3 ]\n");
                                return seul(a);
                              }},
                    cas_trace{"inclu",
                              "inclu",
                              {1, 2, 3, 4},
                              {4, 2},
                              [](ens& a, ens b) {
                                EXPECT_TRUE(inclu(a, b));
                                return seul(a);
                              }},
                    cas_trace{"eg",
                              "eg",
                              {1, 2},
                              {2, 1},
                              [](ens& a, ens b) {
                                EXPECT_TRUE(eg(a, b));
                                return seul(a);
                              }},
                    cas_trace{"lirens",
                              "lirens",
                              {1},
                              {},
                              [](ens& a, ens) {
                                std::istringstream in("3 1 2 1 60 -1");
                                return std::vector<ens>{lirens(in), a};
                              }}),
    [](const testing::TestParamInfo<cas_trace>& i) { return std::string(i.param.nom); });

bool lecture(const pas& p) { return p.c == champ::lit || p.c == champ::teste; }

// The writes among the steps, in order.
std::vector<pas> ecritures(const std::vector<pas>& etapes) {
  std::vector<pas> e;
  std::copy_if(etapes.begin(), etapes.end(), std::back_inserter(e), [](const pas& p) { return !lecture(p); });
  return e;
}

void memes_pas(const std::vector<pas>& attendus) {
  const std::vector<pas> faits = ecritures(pas_faits);
  ASSERT_EQ(faits.size(), attendus.size());
  for (std::size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_EQ(faits[i].adresse, attendus[i].adresse) << i;
    EXPECT_EQ(faits[i].c, attendus[i].c) << i;
    EXPECT_EQ(faits[i].avant, attendus[i].avant) << i;
    EXPECT_EQ(faits[i].apres, attendus[i].apres) << i;
  }
}

// The source's files, read once each, by the path that the frames give.
const std::vector<std::string>& lignes_de(const std::string& fichier) {
  static std::map<std::string, std::vector<std::string>> lus;
  auto [i, nouveau] = lus.try_emplace(fichier);
  if (nouveau) {
    std::ifstream in(std::string(DEPOT) + "/" + fichier);
    for (std::string l; std::getline(in, l);) i->second.push_back(l);
  }
  return i->second;
}

bool contient(const std::string& ligne, const std::string& mot) { return ligne.find(mot) != std::string::npos; }

// Returns: the function that line ligne (from 1) of a file is in, as the
// nearest frame marker at or above it names it (a lambda's names the
// function that it is written in), or nothing.
std::string fonction_de(const std::vector<std::string>& lignes, std::size_t ligne) {
  for (std::size_t i = ligne; i-- > 0;) {
    const std::size_t m = lignes[i].find("ENS_DCH_CADRE");
    if (m == std::string::npos) continue;
    const std::size_t debut = lignes[i].find('(', m) + 1;
    return lignes[i].substr(debut, lignes[i].find(')', debut) - debut);
  }
  return {};
}

// Effects: checks that each frame of p names a line of its file that does
// what the frame says: the innermost one the step's own trace call, each
// other the call into the next frame.
void lignes_vraies(const pas& p) {
  ASSERT_FALSE(p.pile.empty()) << "a step outside every frame";
  std::set<std::string> appelants;
  for (std::size_t i = 0; i < p.pile.size(); ++i) {
    const cadre& f = p.pile[i];
    SCOPED_TRACE(f.fonction + " at " + f.fichier + ":" + std::to_string(f.ligne));
    EXPECT_FALSE(f.fichier.starts_with("/")) << "a path outside the tree";
    const std::vector<std::string>& lignes = lignes_de(f.fichier);
    ASSERT_FALSE(lignes.empty()) << "no such file in the tree";
    ASSERT_GE(f.ligne, 1U);
    ASSERT_LE(f.ligne, lignes.size());
    const std::string& ligne = lignes[f.ligne - 1];
    EXPECT_EQ(fonction_de(lignes, f.ligne), f.fonction) << "a line of another function: " << ligne;
    if (i + 1 == p.pile.size()) {
      if (p.c == champ::lit) {
        const char* lu = std::array{"prec", "suiv", "val"}.at(p.avant);
        EXPECT_TRUE(contient(ligne, "ENS_DCH_LIRE(") && contient(ligne, std::string(", ") + lu + ")")) << ligne;
      } else {
        EXPECT_TRUE(contient(ligne, p.c == champ::teste ? "ENS_DCH_TESTE(" : "tracer(")) << ligne;
      }
      break;
    }
    appelants.insert(f.fonction);
    const std::string& suivant = p.pile[i + 1].fonction;
    if (suivant.starts_with("~")) {
      EXPECT_TRUE(contient(ligne, "return")) << "a destructor runs where its scope ends: " << ligne;
    } else if (appelants.contains(suivant)) {
      // A lambda, named by the function it is written in, called back: by a
      // call marked as such, or by one that hands it the line with a lambda.
      EXPECT_TRUE(contient(ligne, "ENS_DCH_APPEL(") || contient(ligne, "([")) << ligne;
    } else {
      EXPECT_TRUE(contient(ligne, suivant)) << "the call into " << suivant << ": " << ligne;
    }
  }
}

TEST_P(Trace, ChaquePasNommeSesLignes) {
  const cas_trace& c = GetParam();
  const garde b(construire(c.b));
  memoire m;
  std::vector<ens> vivants;
  const std::vector<pas> etapes = tracer_cas(c, construire(c.a), b.s, m, vivants);
  for (const ens s : vivants) detr(s);
  ASSERT_FALSE(etapes.empty());
  for (std::size_t i = 0; i < etapes.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    lignes_vraies(etapes[i]);
    if (!etapes[i].pile.empty()) {
      EXPECT_EQ(etapes[i].pile.front().fonction, c.fonction) << "the outermost frame first";
    }
  }
}

// Each read of a node, and each test of a value a node holds, is made
// through a pointer that the code names; every pointer named holds a node
// alive or null. The recycler's walks name none yet.
TEST_P(Trace, ChaqueLectureParUnPointeurNomme) {
  const cas_trace& c = GetParam();
  const garde b(construire(c.b));
  memoire m;
  std::vector<ens> vivants;
  const std::vector<pas> etapes = tracer_cas(c, construire(c.a), b.s, m, vivants);
  for (const ens s : vivants) detr(s);
  for (std::size_t i = 0; i < etapes.size(); ++i) {
    const pas& p = etapes[i];
    SCOPED_TRACE("step " + std::to_string(i) + " in " + p.pile.back().fonction);
    if (p.c == champ::cree) m[p.adresse] = {};
    const bool recycleur = p.pile.back().fichier == "ens_dch/src/recycleur.cpp";
    if (lecture(p) && p.adresse != 0 && !recycleur) {
      EXPECT_TRUE(std::any_of(p.variables.begin(), p.variables.end(), [&](const auto& v) {
        return v.second == p.adresse;
      })) << "a node read through no pointer named";
    }
    for (const auto& [nom, adresse] : p.variables) {
      EXPECT_TRUE(adresse == 0 || m.contains(adresse)) << nom << " holds no node alive";
    }
    if (p.c == champ::libere) m.erase(p.adresse);
  }
}

// supp reaches the node that it removes by a walk: from the head, each node's
// value read, then its suiv, up to the node that holds the value.
TEST(Lectures, SuppLitSonCheminJusquAuMaillon) {
  for (const std::uint16_t v : {1, 2, 3}) {
    SCOPED_TRACE(v);
    garde a(construire({1, 2, 3}));
    std::vector<std::pair<std::uintptr_t, champ>> chemin;
    for (const maillon* n = a.s;; n = n->suiv) {
      chemin.emplace_back(ens_dch::trace::adresse(n), champ::val);
      if (n->val == v) break;
      chemin.emplace_back(ens_dch::trace::adresse(n), champ::suiv);
    }
    const std::uintptr_t pris = chemin.back().first;
    pas_faits.clear();
    a.s = supp(a.s, v);
    // The walk's reads, those made under chercher, come before any write.
    std::vector<std::pair<std::uintptr_t, champ>> lus;
    for (const pas& p : pas_faits) {
      if (!lecture(p)) break;
      ASSERT_EQ(p.c, champ::lit);
      EXPECT_EQ(p.pile.front().fonction, "supp");
      const bool marche =
          std::any_of(p.pile.begin(), p.pile.end(), [](const cadre& f) { return f.fonction == "chercher"; });
      if (marche) lus.emplace_back(p.adresse, static_cast<champ>(p.avant));
    }
    EXPECT_EQ(lus, chemin);
    const auto libere =
        std::find_if(pas_faits.begin(), pas_faits.end(), [](const pas& p) { return p.c == champ::libere; });
    ASSERT_NE(libere, pas_faits.end());
    EXPECT_EQ(libere->adresse, pris);
  }
}

struct cas_tests {
  const char* nom;
  std::vector<std::uint16_t> a;
  std::vector<std::uint16_t> b;
};

void PrintTo(const cas_tests& c, std::ostream* os) { *os << c.nom; }

class TestsDeUnio : public testing::TestWithParam<cas_tests> {};

// The union tests each value of the second set, node by node in forward
// order: held when a holds it or a node of b before it does.
TEST_P(TestsDeUnio, ChaqueValeurDuSecond) {
  const cas_tests& c = GetParam();
  const garde a(construire(c.a));
  const garde b(construire(c.b));
  std::vector<std::tuple<std::uintptr_t, std::uintptr_t, std::uintptr_t>> attendus;
  std::set<std::uint16_t> tenus(c.a.begin(), c.a.end());
  if (b.s != nullptr) {
    const maillon* n = b.s;
    do {
      attendus.emplace_back(ens_dch::trace::adresse(n), n->val, tenus.contains(n->val) ? 1 : 0);
      tenus.insert(n->val);
      n = n->suiv;
    } while (n != b.s);
  }
  pas_faits.clear();
  const garde u(unio(a.s, b.s));
  std::vector<std::tuple<std::uintptr_t, std::uintptr_t, std::uintptr_t>> faits;
  for (const pas& p : pas_faits) {
    if (p.c == champ::teste) faits.emplace_back(p.adresse, p.avant, p.apres);
  }
  EXPECT_EQ(faits, attendus);
}

INSTANTIATE_TEST_SUITE_P(Cas, TestsDeUnio,
                         testing::Values(cas_tests{"communs", {1, 2, 3}, {3, 4, 5}},
                                         cas_tests{"vers_le_vide", {}, {7, 7, 2}}, cas_tests{"second_vide", {4, 5}, {}},
                                         cas_tests{"tous_tenus", {1, 2}, {2, 1}}),
                         [](const testing::TestParamInfo<cas_tests>& i) { return std::string(i.param.nom); });

// The order in which ins makes and links its node, as a student reads it.
TEST(OrdreDesPas, InsFaitPuisLieSonMaillon) {
  const garde a(construire({1, 2}));
  const std::uintptr_t tete = ens_dch::trace::adresse(a.s);
  const std::uintptr_t avant_tete = ens_dch::trace::adresse(a.s->prec);
  pas_faits.clear();
  const std::uintptr_t n = ens_dch::trace::adresse(ins(a.s, 9));  // into a's ring, which a still owns
  memes_pas({
      {n, champ::cree, 0, 0},
      {n, champ::prec, 0, n},
      {n, champ::val, 0, 9},
      {n, champ::suiv, 0, n},
      {n, champ::suiv, n, tete},
      {n, champ::prec, n, avant_tete},
      {avant_tete, champ::suiv, tete, n},
      {tete, champ::prec, avant_tete, n},
  });
}

// And the order in which supp unlinks one: its successor's prec first.
TEST(OrdreDesPas, SuppDelieLeMaillonPuisLeLibere) {
  garde a(construire({1, 2, 3}));
  const maillon* r = a.s->suiv;  // holds 2
  const std::uintptr_t p = ens_dch::trace::adresse(r->prec);
  const std::uintptr_t n = ens_dch::trace::adresse(r);
  const std::uintptr_t q = ens_dch::trace::adresse(r->suiv);
  pas_faits.clear();
  a.s = supp(a.s, 2);
  memes_pas({
      {q, champ::prec, n, p},
      {p, champ::suiv, n, q},
      {n, champ::prec, p, n},
      {n, champ::suiv, q, n},
      {n, champ::libere, 0, 0},
  });
}

}  // namespace
