/*
 * Runs trials in parallel, first on numbered sessions until one differs, then on ever shorter
 * inputs drawn from it. Both stages keep each matching trial in a map by its index, under a mutex,
 * so that the one finally chosen is returned without running it again.
 */
#include "campagne.h"

#include <map>
#include <mutex>
#include <utility>

#include "parallele.h"
#include "reference.h"
#include "sessions.h"

std::optional<divergence> parcourir(const conditions& c, std::uint64_t graine, std::uint64_t sessions, unsigned fils) {
  std::mutex m;
  std::map<std::size_t, essai> differents;
  const auto k = premier_vrai(sessions, fils, [&](std::size_t i) {
    essai e = essayer(c, session(graine, i + 1));
    if (!e.e) return false;
    const std::lock_guard<std::mutex> verrou(m);
    // Several threads may each find a difference, so all are kept until premier_vrai settles on an
    // index; index 4 is session 5.
    differents.emplace(i, std::move(e));
    return true;
  });
  if (!k) return std::nullopt;
  return divergence{*k + 1, std::move(differents.at(*k))};
}

namespace {

std::vector<morceau> par_commandes(std::string_view entree) {
  return entre_coupures(fins_de_commandes(entree), entree.size());
}

}  // namespace

plus_courte reduire_divergence(const conditions& c, const divergence& d, unsigned fils) {
  essai derniere = d.e;
  std::mutex m;
  std::map<std::size_t, essai> gardes;
  const juge j = [&](const std::vector<std::string>& candidats) {
    // Indices start again at 0 with each batch, and emplace would keep an old trial under the same
    // one.
    gardes.clear();
    const auto k = premier_vrai(candidats.size(), fils, [&](std::size_t i) {
      essai e = essayer(c, candidats[i]);
      // Compared with the original difference, not the last one kept, so that shrinking cannot
      // drift to another.
      if (!e.e || !meme_facon(*e.e, *d.e.e)) return false;
      const std::lock_guard<std::mutex> verrou(m);
      gardes.emplace(i, std::move(e));
      return true;
    });
    if (k) derniere = std::move(gardes.at(*k));
    return k;
  };
  // A run of commands may also become i, which makes the reference set of
  // 50 values current: a large set in two bytes.
  const std::vector<passe> passes{{par_commandes, {"i\n"}}, {par_lignes, {}}, {par_nombres, {}}, {par_octets, {}}};
  reduction r = reduire(d.e.entree, passes, j, admissible, essais_de_reduction);
  return {std::move(r), std::move(derniere)};
}
