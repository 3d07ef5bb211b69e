// The algebra and comparisons. Each operation builds the very ring that the
// plain algorithm builds (a copy, then one membership walk or one supp for
// each value of the other ring), in time linear in the sizes, through
// per-thread maps of the values held. Which path each one takes:
//   unio   copies a, marking its values, then inserts the values of b not
//          yet marked.
//   inter  marks b's values, then copies the nodes of a whose value is marked.
//   diff   marks b's values, then tries, in this order:
//          1. retrancher: one walk of a, which keeps what b lacks and notes
//             where each removal would leave the head. The usual case: it
//             fails only where a holds a value of b twice, and then which
//             node each supp takes depends on the removals before it.
//          2. retrancher_un_a_un: while the product of the sizes is under
//             1,024, the plain algorithm, cheaper there than sorting.
//          3. retrancher_doubles: the nodes of a holding b's values sorted
//             by value; each removal takes the first at or after the last
//             one, round the ring, as supp would (n log n).
//   comp   retrancher over the reference values 50 down to 1, which it never
//          builds as a ring; they are distinct, so it never fails.
//   inclu  looks for b's first value as app does, so that a set that lacks
//          it costs no more than app; then, from the node found, marks a
//          only as far as each further value of b needs.
//   eg     inclu both ways.
// unio_sur, inter_sur and diff_sur make the same rings of a's own nodes:
//   unio_sur  swaps each node's links, walking from both ends at once, which
//             reverses the ring as the copy does; then puts the values of b
//             that a lacks before them, or, on a throw, swaps them back.
//   inter_sur and diff_sur put a's nodes one by one, in forward order,
//             before the result's head, as the copy's would stand, or
//             release them; diff_sur first checks, walking both ways, that
//             retrancher would not fail and that b is no node of a's ring,
//             and otherwise copies as diff does, then releases a.
// Every operation leaves its maps clear again on every path out.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "anneau.h"
#include "carte.h"
#include "ens_dch.h"
#include "ens_dch_trace.h"
#include "fil.h"
#include "recycleur.h"

using anneau::parcourir;

namespace {

// The thread's maps, or, where it keeps none (once its state is given back,
// or when its end could not be arranged), this operation's own.
class cartes_du_fil {
 public:
  cartes_du_fil() : cartes_(cartes_de(fil::tas())) {}
  carte& operator[](std::size_t i) noexcept { return (*cartes_)[i]; }

 private:
  std::array<carte, 2>* cartes_de(fil::bloc* tas) {
    if (tas != nullptr) return &tas->cartes;
    propres_ = std::make_unique<std::array<carte, 2>>();
    return propres_.get();
  }

  std::unique_ptr<std::array<carte, 2>> propres_;
  std::array<carte, 2>* cartes_;
};

// Beyond this many nodes, clearing the whole map (1,024 words) is shorter
// than walking them again.
constexpr std::size_t seuil_effacement = 256;

// Clears, on every path out of an operation, an exception included, what
// it may have marked in a map: the values of the rings it was given.
class effacement {
 public:
  effacement(carte& c, const maillon* a, const maillon* b = nullptr) noexcept : c_(c), a_(a), b_(b) {}
  effacement(const effacement&) = delete;
  effacement& operator=(const effacement&) = delete;
  ~effacement() {
    ENS_DCH_CADRE(~effacement);
    std::size_t restants = seuil_effacement;
    auto effacer = [&](const maillon* n) {
      ENS_DCH_CADRE(~effacement);
      ENS_DCH_VARIABLE(n);
      c_.effacer(ENS_DCH_LIRE(n, val));
      return restants-- == 0;
    };
    if (anneau::trouver(a_, effacer) != nullptr || anneau::trouver(b_, effacer) != nullptr) c_.vider();
  }

 private:
  carte& c_;
  const maillon* a_;
  const maillon* b_;
};

// Marks the values of a ring in a map only as far as each test needs:
// walking on from where the last test stopped, round the ring once. On every
// path out it clears what it marked, by walking again or, when that is
// longer, by clearing the whole map.
class marques_a_la_demande {
 public:
  // Requires: c is clear. Effects: marks depart's value.
  marques_a_la_demande(carte& c, const maillon* depart ENS_DCH_APPELANT) noexcept
      : c_(c), depart_(depart), prochain_(depart->suiv) {
    ENS_DCH_CADRE_APPELE(marques_a_la_demande);
    ENS_DCH_VARIABLE(depart);
    c_.marquer(ENS_DCH_LIRE(depart, val));
  }
  marques_a_la_demande(const marques_a_la_demande&) = delete;
  marques_a_la_demande& operator=(const marques_a_la_demande&) = delete;
  ~marques_a_la_demande() {
    ENS_DCH_CADRE(~marques_a_la_demande);
    if (marques_ > seuil_effacement) {
      c_.vider();
      return;
    }
    const maillon* n = depart_;
    ENS_DCH_VARIABLE(n);
    do {
      c_.effacer(ENS_DCH_LIRE(n, val));
      n = ENS_DCH_LIRE(n, suiv);
    } while (n != prochain_);
  }

  // Returns: whether the ring holds v.
  bool tient(std::uint16_t v ENS_DCH_APPELANT) noexcept {
    ENS_DCH_CADRE_APPELE(tient);
    ENS_DCH_VARIABLE(prochain_);
    if (c_.tient(v)) return true;
    while (prochain_ != depart_) {
      const std::uint16_t w = ENS_DCH_LIRE(prochain_, val);
      c_.marquer(w);
      ++marques_;
      prochain_ = ENS_DCH_LIRE(prochain_, suiv);
      if (w == v) return true;
    }
    return false;
  }

 private:
  carte& c_;
  const maillon* depart_;
  const maillon* prochain_;  // the next node to mark; depart_ once all are
  std::size_t marques_ = 0;
};

// Effects: marks the values of s in c. Returns: whether s holds no value twice.
bool marquer(carte& c, const maillon* s ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(marquer);
  ENS_DCH_VARIABLE(s);
  bool distincts = true;
  parcourir(s, [&](const maillon* n) {
    ENS_DCH_CADRE(marquer);
    ENS_DCH_VARIABLE(n);
    distincts = c.marquer(ENS_DCH_LIRE(n, val)) && distincts;
  });
  return distincts;
}

// Returns: a new ring holding the values of a in forward order, so that it
// displays them in the reverse of a's display order.
ens copie(const maillon* a ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(copie);
  ENS_DCH_VARIABLE(a);
  garde c;
  ENS_DCH_VARIABLE(c);
  parcourir(a, [&c](const maillon* n) {
    ENS_DCH_CADRE(copie);
    ENS_DCH_VARIABLE(n);
    c.s = ENS_DCH_APPEL(ins(c.s, ENS_DCH_LIRE(n, val)));
  });
  return c.lacher();
}

// For the first few nodes of a copy that b's values may take, by value, the
// copy's head when each came. Past them, finding that head again takes a
// walk, still cheaper than a table on the heap.
class suivants {
 public:
  void ajouter(std::uint16_t v, ens tete) noexcept {
    if (n_ < entrees_.size()) entrees_[n_++] = {v, tete};
  }
  [[nodiscard]] std::optional<ens> de(std::uint16_t v) const noexcept {
    const auto* const fin = entrees_.begin() + static_cast<std::ptrdiff_t>(n_);
    const auto* const i = std::find_if(entrees_.begin(), fin, [v](const entree& e) { return e.v == v; });
    if (i == fin) return std::nullopt;
    return i->tete;
  }

 private:
  struct entree {
    std::uint16_t v;
    ens tete;
  };
  std::array<entree, 32> entrees_;  // not cleared: only the first n_ are read
  std::size_t n_ = 0;
};

// Returns: what removing from a copy of a ring, one supp for each value of b
// in forward order, leaves: the copy less the nodes whose values b holds,
// headed at the node after the one that the last removal took, or at the
// copy's own head when none was taken; or nothing when the ring holds twice
// a value that b holds. The ring is the one that source walks, value by
// value in forward order, for as long as its function returns true; dans_b
// holds b's values. Effects: uses pris, which must be clear, and may leave
// values of b marked in it.
template <class Source>
std::optional<ens> retrancher(Source source, const maillon* b, const carte& dans_b, carte& pris ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(retrancher);
  ENS_DCH_VARIABLE(b);
  garde c;
  ENS_DCH_VARIABLE(c);
  // For each node that b's values may take, the copy's head when it came:
  // the last node kept before it in the source, the node after it in the
  // copy, whose forward order is the reverse of the source's.
  suivants tetes;
  bool distincts = true;
  source([&](std::uint16_t v) {
    ENS_DCH_CADRE(retrancher);
    if (!ENS_DCH_TESTE(nullptr, v, dans_b.tient(v))) {
      c.s = ENS_DCH_APPEL(ins(c.s, v));
    } else {
      distincts = pris.marquer(v);
      if (distincts) tetes.ajouter(v, c.s);
    }
    return distincts;
  });
  if (!distincts) return ENS_DCH_APPEL(std::nullopt);  // the copy released, by garde's detr
  // Only the first occurrence of a value in b finds a node to take.
  std::optional<std::uint16_t> dernier;
  parcourir(b, [&](const maillon* n) {
    ENS_DCH_CADRE(retrancher);
    ENS_DCH_VARIABLE(n);
    if (pris.tient(ENS_DCH_LIRE(n, val))) {
      pris.effacer(n->val);
      dernier = n->val;
    }
  });
  const ens r = c.lacher();
  ENS_DCH_VARIABLE(r);
  if (!dernier) return r;
  std::optional<ens> tete = tetes.de(*dernier);
  if (!tete) {
    // The node after dernier's in the copy is the last kept before it in
    // the source: the k-th kept, k counted in the source, is k - 1 nodes
    // along prec from the copy's last node (null when k is 0).
    std::size_t k = 0;
    source([&](std::uint16_t v) {
      if (v == *dernier) return false;
      if (!dans_b.tient(v)) ++k;
      return true;
    });
    tete = nullptr;
    if (k > 0) {
      ens n = ENS_DCH_LIRE(r, prec);
      ENS_DCH_VARIABLE(n);
      while (--k > 0) n = ENS_DCH_LIRE(n, prec);
      tete = n;
    }
  }
  return *tete != nullptr ? *tete : r;
}

// Effects: calls f(node) for each node of s in the forward order of its
// copy: from s->prec along prec.
template <class F>
void parcourir_copie(const maillon* s, F f ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(parcourir_copie);
  if (s == nullptr) return;
  ENS_DCH_VARIABLE(s);
  const maillon* fin = ENS_DCH_LIRE(s, prec);
  ENS_DCH_VARIABLE(fin);
  const maillon* n = fin;
  ENS_DCH_VARIABLE(n);
  do {
    ENS_DCH_APPEL(f(n));
    n = ENS_DCH_LIRE(n, prec);
  } while (n != fin);
}

// The nodes of the copy of a ring whose values another ring holds, sorted
// by value, then by position in the copy's forward order; each is there
// until a removal takes it. They stand in buckets by the top bits of their
// values, about as many buckets as nodes, so that finding a value's nodes
// takes a look at its bucket.
class occurrences {
 public:
  // Effects: lists the nodes of the copy of a whose values dans_b holds.
  occurrences(const maillon* a, const carte& dans_b ENS_DCH_APPELANT) {
    ENS_DCH_CADRE_APPELE(occurrences);
    std::size_t nombre = 0;
    parcourir(a, [&](const maillon* n) { nombre += dans_b.tient(n->val) ? 1 : 0; });
    std::vector<std::uint64_t> lues;
    lues.reserve(nombre);
    parcourir_copie(a, [&](const maillon* n) {
      if (dans_b.tient(n->val)) lues.push_back(cle(n->val, noeuds_));
      ++noeuds_;
    });
    while (decalage_ > 0 && (std::size_t{1} << (16 - decalage_)) < lues.size()) --decalage_;
    ranger(lues);
    suivant_.resize(cles_.size() + 1);
    std::iota(suivant_.begin(), suivant_.end(), std::size_t{0});
  }

  // Returns: the number of nodes of the copy.
  [[nodiscard]] std::uint64_t noeuds() const noexcept { return noeuds_; }

  // Effects: takes the first node holding v at or after position depart,
  // or failing that the first holding v, as supp does from a head there.
  // Returns: its position, or nothing when every node holding v is taken.
  std::optional<std::uint64_t> prendre(std::uint16_t v, std::uint64_t depart) noexcept {
    const std::size_t s = v >> decalage_;
    const auto premier = cles_.cbegin() + static_cast<std::ptrdiff_t>(debuts_[s]);
    const auto dernier = cles_.cbegin() + static_cast<std::ptrdiff_t>(debuts_[s + 1]);
    const auto debut = std::lower_bound(premier, dernier, cle(v, 0));
    const auto fin = std::upper_bound(debut, dernier, cle(v, masque));
    std::size_t i = restant(indice(std::lower_bound(debut, fin, cle(v, depart))));
    if (i >= indice(fin)) i = restant(indice(debut));
    if (i >= indice(fin)) return std::nullopt;
    suivant_[i] = i + 1;
    return cles_[i] & masque;
  }

 private:
  static constexpr std::uint64_t masque = (std::uint64_t{1} << 48) - 1;
  static std::uint64_t cle(std::uint16_t v, std::uint64_t position) noexcept {
    return std::uint64_t{v} << 48 | position;
  }
  [[nodiscard]] std::size_t seau(std::uint64_t cle) const noexcept {
    return static_cast<std::size_t>(cle >> 48) >> decalage_;
  }
  [[nodiscard]] std::size_t indice(std::vector<std::uint64_t>::const_iterator it) const noexcept {
    return static_cast<std::size_t>(it - cles_.cbegin());
  }

  // Effects: cles_ holds lues by bucket, in one counting pass, then each
  // bucket sorted; with a bucket for each value, lues' order already is.
  void ranger(const std::vector<std::uint64_t>& lues) {
    debuts_.assign((std::size_t{1} << (16 - decalage_)) + 2, 0);
    for (const std::uint64_t c : lues) ++debuts_[seau(c) + 2];
    std::partial_sum(debuts_.begin(), debuts_.end(), debuts_.begin());
    cles_.resize(lues.size());
    // Each bucket's start moves on as it fills, to the next one's start.
    for (const std::uint64_t c : lues) cles_[debuts_[seau(c) + 1]++] = c;
    debuts_.pop_back();
    if (decalage_ == 0) return;
    for (std::size_t s = 0; s + 1 < debuts_.size(); ++s) {
      if (debuts_[s + 1] - debuts_[s] > 1) {
        std::sort(cles_.begin() + static_cast<std::ptrdiff_t>(debuts_[s]),
                  cles_.begin() + static_cast<std::ptrdiff_t>(debuts_[s + 1]));
      }
    }
  }

  // Returns: the first index from i on whose node is not taken, or the
  // size of the list when there is none.
  std::size_t restant(std::size_t i) noexcept {
    while (suivant_[i] != i) {
      suivant_[i] = suivant_[suivant_[i]];  // halves the path for the next search
      i = suivant_[i];
    }
    return i;
  }

  std::uint64_t noeuds_ = 0;
  int decalage_ = 16;  // a value's bucket is v >> decalage_
  std::vector<std::uint64_t> cles_;
  std::vector<std::size_t> debuts_;  // bucket s is cles_[debuts_[s]] to before cles_[debuts_[s + 1]]
  // suivant_[i] == i while the node at index i is there; otherwise an index
  // closer to the next one that is.
  std::vector<std::size_t> suivant_;
};

// Returns: the number of nodes of s, or borne if it has more.
std::size_t compter(const maillon* s, std::size_t borne ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(compter);
  ENS_DCH_VARIABLE(s);
  std::size_t n = 0;
  (void)anneau::trouver(s, [&](const maillon* /*noeud*/) { return ++n > borne; });
  return n > borne ? borne : n;
}

// Returns: whether removing node by node, a walk of a for each value of b,
// is quicker than sorting a's nodes: while the product of the sizes stays
// below some thousand.
bool petits(const maillon* a, const maillon* b ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(petits);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  constexpr std::size_t borne = 1024;
  const std::size_t n = compter(a, borne);
  return n * compter(b, borne) < borne;
}

// Returns: the same ring as retrancher, by removing the nodes one by one.
ens retrancher_un_a_un(const maillon* a, const maillon* b ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(retrancher_un_a_un);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  garde c(copie(a));
  ENS_DCH_VARIABLE(c);
  parcourir(b, [&c](const maillon* n) {
    ENS_DCH_CADRE(retrancher_un_a_un);
    ENS_DCH_VARIABLE(n);
    c.s = ENS_DCH_APPEL(supp(c.s, ENS_DCH_LIRE(n, val)));
  });
  return c.lacher();
}

// Returns: the same ring as retrancher, for an a that may hold a value
// twice: then which node each removal takes depends on where the earlier
// ones left the head. dans_b holds b's values.
ens retrancher_doubles(const maillon* a, const maillon* b, const carte& dans_b ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(retrancher_doubles);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  occurrences noeuds(a, dans_b);
  std::vector<bool> retires(noeuds.noeuds());
  std::optional<std::uint64_t> dernier;
  parcourir(b, [&](const maillon* n) {
    ENS_DCH_CADRE(retrancher_doubles);
    ENS_DCH_VARIABLE(n);
    if (const auto p = noeuds.prendre(ENS_DCH_LIRE(n, val), dernier ? *dernier + 1 : 0)) {
      retires[*p] = true;
      dernier = p;
    }
  });
  // As in retrancher: a's forward order is the reverse of the copy's.
  garde c;
  ENS_DCH_VARIABLE(c);
  ens tete = nullptr;
  ENS_DCH_VARIABLE(tete);
  std::uint64_t p = noeuds.noeuds();
  parcourir(a, [&](const maillon* n) {
    ENS_DCH_CADRE(retrancher_doubles);
    ENS_DCH_VARIABLE(n);
    --p;
    if (!retires[p]) {
      c.s = ENS_DCH_APPEL(ins(c.s, ENS_DCH_LIRE(n, val)));
    } else if (p == dernier) {
      tete = c.s;
    }
  });
  const ens r = c.lacher();
  return tete != nullptr ? tete : r;
}

}  // namespace

ens unio(const maillon* a, const maillon* b) {
  ENS_DCH_CADRE(unio);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  cartes_du_fil cartes;
  carte& tenus = cartes[0];
  const effacement e(tenus, a, b);
  garde c;
  ENS_DCH_VARIABLE(c);
  parcourir(a, [&](const maillon* n) {
    ENS_DCH_CADRE(unio);
    ENS_DCH_VARIABLE(n);
    tenus.marquer(ENS_DCH_LIRE(n, val));
    c.s = ENS_DCH_APPEL(ins(c.s, n->val));
  });
  parcourir(b, [&](const maillon* n) {
    ENS_DCH_CADRE(unio);
    ENS_DCH_VARIABLE(n);
    if (!ENS_DCH_TESTE(n, ENS_DCH_LIRE(n, val), !tenus.marquer(n->val))) c.s = ENS_DCH_APPEL(ins(c.s, n->val));
  });
  return ENS_DCH_APPEL(c.lacher());  // and the map cleared, by a walk
}

ens inter(const maillon* a, const maillon* b) {
  ENS_DCH_CADRE(inter);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  cartes_du_fil cartes;
  carte& dans_b = cartes[0];
  const effacement e(dans_b, b);
  marquer(dans_b, b);
  garde c;
  ENS_DCH_VARIABLE(c);
  parcourir(a, [&](const maillon* n) {
    ENS_DCH_CADRE(inter);
    ENS_DCH_VARIABLE(n);
    if (ENS_DCH_TESTE(n, ENS_DCH_LIRE(n, val), dans_b.tient(n->val))) c.s = ENS_DCH_APPEL(ins(c.s, n->val));
  });
  return ENS_DCH_APPEL(c.lacher());  // and the map cleared, by a walk
}

ens diff(const maillon* a, const maillon* b) {
  ENS_DCH_CADRE(diff);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  cartes_du_fil cartes;
  carte& dans_b = cartes[1];
  carte& pris = cartes[0];
  const effacement e(dans_b, b);
  const effacement f(pris, b);
  marquer(dans_b, b);
  auto source = [a](auto g ENS_DCH_APPELANT) {
    ENS_DCH_CADRE_APPELE(diff);
    (void)anneau::trouver(a, [&g](const maillon* n) {
      ENS_DCH_CADRE(diff);
      ENS_DCH_VARIABLE(n);
      return !ENS_DCH_APPEL(g(ENS_DCH_LIRE(n, val)));
    });
  };
  if (const std::optional<ens> r = retrancher(source, b, dans_b, pris)) return *r;
  if (petits(a, b)) return retrancher_un_a_un(a, b);
  return retrancher_doubles(a, b, dans_b);
}

ens comp(const maillon* a) {
  ENS_DCH_CADRE(comp);
  ENS_DCH_VARIABLE(a);
  cartes_du_fil cartes;
  carte& dans_a = cartes[1];
  carte& pris = cartes[0];
  const effacement e(dans_a, a);
  const effacement f(pris, a);
  marquer(dans_a, a);
  // The reference ring's forward order, without building it; it holds each
  // value once.
  auto reference = [](auto g ENS_DCH_APPELANT) {
    ENS_DCH_CADRE_APPELE(comp);
    for (std::uint16_t v = 50; v >= 1 && ENS_DCH_APPEL(g(v)); --v) {
    }
  };
  return *retrancher(reference, a, dans_a, pris);
}

namespace {

// Returns: s's ring in the reverse of its forward order, headed at the
// node before s: the ring that copie(s) makes, with no node made, each
// node's links swapped. Effects: calls f(node) on each node of s before
// swapping its links.
template <class F>
ens renverser(ens s, F f) noexcept {
  if (s == nullptr) return nullptr;
  const ens tete = s->prec;
  (void)anneau::parcourir_des_deux_cotes(s, [&f](maillon* n) {
    f(n);
    maillon* const p = n->prec;
    anneau::poser(n, &maillon::prec, n->suiv);
    anneau::poser(n, &maillon::suiv, p);
    return false;
  });
  return tete;
}

ens renverser(ens s) noexcept {
  return renverser(s, [](const maillon*) {});
}

// Returns: what diff(a, b) returns, made of a's nodes, or nothing, a
// unchanged, where retrancher would fail or b is a node of a's ring, which
// releasing a's nodes would release.
std::optional<ens> retrancher_sur_place(ens a, const maillon* b) {
  cartes_du_fil cartes;
  carte& dans_b = cartes[1];
  carte& pris = cartes[0];
  const effacement e(dans_b, b);
  const effacement f(pris, b);
  marquer(dans_b, b);
  // In no particular order: whether a holds a value of b twice is all it tells.
  const bool impossible = anneau::parcourir_des_deux_cotes(
      a, [&](const maillon* n) { return n == b || (dans_b.tient(n->val) && !pris.marquer(n->val)); });
  if (impossible) return std::nullopt;
  // As in retrancher: the last value of b that takes a node moves the head.
  std::optional<std::uint16_t> dernier;
  parcourir(b, [&](const maillon* n) {
    if (pris.tient(n->val)) {
      pris.effacer(n->val);
      dernier = n->val;
    }
  });
  anneau::pile c;
  ens tete = nullptr;
  parcourir(a, [&](maillon* n) {
    if (!dans_b.tient(n->val)) {
      c.empiler(n);
      return;
    }
    if (n->val == dernier) tete = c.tete();
    recycleur::liberer(n);
  });
  const ens r = c.fermer();
  return tete != nullptr ? tete : r;
}

}  // namespace

ens unio_sur(ens a, const maillon* b) {
  cartes_du_fil cartes;
  carte& tenus = cartes[0];
  const ens r = renverser(a, [&tenus](const maillon* n) { tenus.marquer(n->val); });
  const effacement e(tenus, r, b);
  garde ajouts;
  try {
    parcourir(b, [&](const maillon* n) {
      if (tenus.marquer(n->val)) ajouts.s = ins(ajouts.s, n->val);
    });
  } catch (...) {
    (void)renverser(r);  // a as it was: reversed twice
    throw;
  }
  if (ajouts.s == nullptr) return r;
  if (r == nullptr) return ajouts.lacher();
  // The ring of ajouts, then r's: where unio's inserts would have put them.
  maillon* const fin_ajouts = ajouts.s->prec;
  maillon* const fin_r = r->prec;
  anneau::poser(fin_ajouts, &maillon::suiv, r);
  anneau::poser(r, &maillon::prec, fin_ajouts);
  anneau::poser(fin_r, &maillon::suiv, ajouts.s);
  anneau::poser(ajouts.s, &maillon::prec, fin_r);
  return ajouts.lacher();
}

ens inter_sur(ens a, const maillon* b) {
  cartes_du_fil cartes;
  carte& dans_b = cartes[0];
  const effacement e(dans_b, b);
  marquer(dans_b, b);
  anneau::pile c;
  parcourir(a, [&](maillon* n) {
    if (dans_b.tient(n->val)) {
      c.empiler(n);
    } else {
      recycleur::liberer(n);
    }
  });
  return c.fermer();
}

ens diff_sur(ens a, const maillon* b) {
  if (const std::optional<ens> r = retrancher_sur_place(a, b)) return *r;
  const ens r = diff(a, b);
  detr(a);
  return r;
}

namespace {

// Returns: whether a, one of whose nodes is premier, holds every value of b.
// Out of line, so that the walk before it saves no registers.
[[gnu::noinline]] bool inclu_depuis(const maillon* premier, const maillon* b ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(inclu_depuis);
  ENS_DCH_VARIABLE(premier);
  ENS_DCH_VARIABLE(b);
  // Without the thread's maps, which it may not fail to make, a plain walk.
  fil::bloc* const tas = fil::tas();
  if (tas == nullptr) {
    return anneau::trouver(b, [&](const maillon* n) {
             ENS_DCH_CADRE(inclu_depuis);
             ENS_DCH_VARIABLE(n);
             const std::uint16_t v = ENS_DCH_LIRE(n, val);  // before the walk, which makes steps too
             return !ENS_DCH_TESTE(n, v, anneau::chercher(premier, v) != nullptr);
           }) == nullptr;
  }
  marques_a_la_demande dans_a(tas->cartes[0], premier);
  return anneau::trouver(b, [&](const maillon* n) {
           ENS_DCH_CADRE(inclu_depuis);
           ENS_DCH_VARIABLE(n);
           return !ENS_DCH_TESTE(n, ENS_DCH_LIRE(n, val), dans_a.tient(n->val));
         }) == nullptr;
}

// Returns: a node of a holding v, or null. Out of line, as app is, so that
// its walk is laid out as app's.
[[gnu::noinline]] const maillon* un_tenant(const maillon* a, std::uint16_t v ENS_DCH_APPELANT) noexcept {
  ENS_DCH_CADRE_APPELE(un_tenant);
  ENS_DCH_VARIABLE(a);
  return anneau::chercher_un(a, v);
}

}  // namespace

bool inclu(const maillon* a, const maillon* b) noexcept {
  ENS_DCH_CADRE(inclu);
  ENS_DCH_VARIABLE(a);
  if (b == nullptr) return true;
  ENS_DCH_VARIABLE(b);
  // The first value is looked for as app looks for it, so that a set that
  // lacks it costs no more than app.
  const maillon* premier = un_tenant(a, ENS_DCH_LIRE(b, val));
  ENS_DCH_VARIABLE(premier);
  return ENS_DCH_TESTE(b, b->val, premier != nullptr) && inclu_depuis(premier, b);
}

bool eg(const maillon* a, const maillon* b) noexcept {
  ENS_DCH_CADRE(eg);
  ENS_DCH_VARIABLE(a);
  ENS_DCH_VARIABLE(b);
  return ENS_DCH_APPEL(inclu(a, b)) && ENS_DCH_APPEL(inclu(b, a));
}
