/*
 * Keeps one current input and swaps it for a strictly shorter one each time the judge confirms a
 * candidate. reduire drives a single reducteur through the passes; passer cuts the current input
 * and chooses the group size, and essayer builds a batch of candidates and has it judged. The
 * trial count and the refused hashes carry over from pass to pass, so the budget covers the whole
 * run. Pieces are offsets into the current input and hold only until it changes.
 */
#include "reduction.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Returns: entree with the pieces [premier, dernier) of m taken out, and
// par put where the first was.
std::string sans(std::string_view entree, const std::vector<morceau>& m, std::size_t premier, std::size_t dernier,
                 std::string_view par = {}) {
  std::string r(entree.substr(0, m[premier].debut));
  r += par;
  // Text between the pieces stays: with "1 x2 " cut as [0,2) and [3,5), replacing both by "0"
  // gives "0x".
  std::size_t depuis = m[premier].fin;
  for (std::size_t k = premier + 1; k < dernier; ++k) {
    r.append(entree.substr(depuis, m[k].debut - depuis));
    depuis = m[k].fin;
  }
  r.append(entree.substr(depuis));
  return r;
}

std::size_t octets_de(const std::vector<morceau>& m, std::size_t premier, std::size_t dernier) {
  std::size_t n = 0;
  for (std::size_t k = premier; k < dernier; ++k) n += m[k].fin - m[k].debut;
  return n;
}

class reducteur {
 public:
  // j and recevable are kept by reference, so both must outlive the reducer.
  reducteur(std::string entree, const juge& j, const std::function<bool(std::string_view)>& recevable,
            std::size_t budget)
      : entree_(std::move(entree)), juge_(j), recevable_(recevable), budget_(budget) {}

  // Returns: whether the pass removed anything.
  bool passer(const passe& p) {
    bool reduite = false;
    std::vector<morceau> m = p.d(entree_);
    std::size_t taille = m.size();
    while (!m.empty() && !epuise()) {
      if (essayer(m, taille, p.remplacants)) {
        reduite = true;
        // The old offsets no longer fit the shortened input. If nothing is left to cut, taille
        // becomes 0, but the loop ends before essayer would divide by it.
        m = p.d(entree_);
        taille = std::min(taille, m.size());
      } else if (taille <= 1) {
        break;
      } else {
        // Rounding up takes 5 pieces through groups of 5, 3, 2 and 1.
        taille = (taille + 1) / 2;
      }
    }
    return reduite;
  }

  [[nodiscard]] bool epuise() const { return essais_ >= budget_; }

  reduction resultat() && { return {std::move(entree_), essais_, !epuise()}; }

 private:
  // Returns: whether removing or replacing some group of taille pieces kept
  // the difference.
  bool essayer(const std::vector<morceau>& m, std::size_t taille, const std::vector<std::string>& remplacants) {
    std::vector<std::string> candidats;
    std::unordered_set<std::size_t> vus;
    // Removals come first because the judge returns the earliest success; vus, shared by these
    // calls, drops a replacement that gives a text already listed.
    ajouter_groupes(candidats, vus, m, taille, {});
    for (const std::string& par : remplacants) ajouter_groupes(candidats, vus, m, taille, par);
    if (candidats.empty()) return false;
    const std::optional<std::size_t> k = juge_(candidats);
    // With k = 2, three trials count: two refusals and the success. Candidates after k have no
    // verdict, so they are not recorded as refused.
    essais_ += k ? *k + 1 : candidats.size();
    for (std::size_t i = 0; i < (k ? *k : candidats.size()); ++i) rejetes_.insert(hache_(candidats[i]));
    if (!k) return false;
    entree_ = std::move(candidats[*k]);
    return true;
  }

  // Effects: adds to r the input with each group of taille pieces replaced
  // by par, where par is shorter, the last group first; those seen before,
  // refused or beyond the budget are left out.
  void ajouter_groupes(std::vector<std::string>& r, std::unordered_set<std::size_t>& vus, const std::vector<morceau>& m,
                       std::size_t taille, std::string_view par) {
    const std::size_t groupes = (m.size() + taille - 1) / taille;
    // Counting the batch itself against the budget keeps essais_ from passing it.
    for (std::size_t g = groupes; g-- > 0 && essais_ + r.size() < budget_;) {
      const std::size_t premier = g * taille;
      const std::size_t dernier = std::min(m.size(), premier + taille);
      // Demanding a strictly shorter text is what makes the repeated passes end.
      if (par.size() >= octets_de(m, premier, dernier)) continue;
      std::string c = sans(entree_, m, premier, dernier, par);
      const std::size_t h = hache_(c);
      if (rejetes_.contains(h) || !vus.insert(h).second || !recevable_(c)) continue;
      r.push_back(std::move(c));
    }
  }

  std::string entree_;
  const juge& juge_;
  const std::function<bool(std::string_view)>& recevable_;
  std::size_t budget_;
  std::size_t essais_ = 0;
  // The candidates that lost the difference, by their hash: an input met
  // again in a later pass is not run again.
  std::unordered_set<std::size_t> rejetes_;
  std::hash<std::string_view> hache_;
};

}  // namespace

std::vector<morceau> entre_coupures(const std::vector<std::size_t>& coupures, std::size_t taille) {
  std::vector<morceau> r;
  std::size_t debut = 0;
  for (const std::size_t c : coupures) {
    // A cut at 0 or a repeated one makes no empty piece: cuts 0, 3, 3 with taille 5 give [0,3) and
    // [3,5).
    if (c > debut && c <= taille) r.push_back({debut, c});
    debut = std::max(debut, c);
  }
  if (debut < taille) r.push_back({debut, taille});
  return r;
}

std::vector<morceau> par_lignes(std::string_view entree) {
  std::vector<std::size_t> fins;
  for (std::size_t i = 0; i < entree.size(); ++i) {
    if (entree[i] == '\n') fins.push_back(i + 1);
  }
  return entre_coupures(fins, entree.size());
}

std::vector<morceau> par_nombres(std::string_view entree) {
  std::vector<morceau> r;
  for (std::size_t i = 0; i < entree.size();) {
    // A sign counts only just before a digit: "-12, x 7" gives [0,4) and [7,8).
    const bool signe = (entree[i] == '-' || entree[i] == '+') && i + 1 < entree.size() && chiffre(entree[i + 1]);
    if (!signe && !chiffre(entree[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < entree.size() && chiffre(entree[j])) ++j;
    if (j < entree.size() && (entree[j] == ' ' || entree[j] == ',' || entree[j] == '\t')) ++j;
    r.push_back({i, j});
    i = j;
  }
  return r;
}

std::vector<morceau> par_octets(std::string_view entree) {
  std::vector<morceau> r(entree.size());
  for (std::size_t i = 0; i < entree.size(); ++i) r[i] = {i, i + 1};
  return r;
}

reduction reduire(std::string entree, const std::vector<passe>& passes, const juge& j,
                  const std::function<bool(std::string_view)>& recevable, std::size_t budget) {
  reducteur r(std::move(entree), j, recevable, budget);
  for (bool reduite = true; reduite && !r.epuise();) {
    reduite = false;
    // passer stands first so that || cannot skip a pass once an earlier one has shortened the
    // input.
    for (const passe& p : passes) reduite = r.passer(p) || reduite;
  }
  return std::move(r).resultat();
}
