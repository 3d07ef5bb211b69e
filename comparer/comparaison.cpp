#include "comparaison.h"

#include <algorithm>

namespace {

constexpr int statut_du_chargeur = 127;

std::size_t premier_octet_different(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  const auto [pa, pb] = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
  return static_cast<std::size_t>(pa - a.begin());
}

std::optional<genre> genre_de(const issue& attendu, const issue& obtenu) {
  switch (obtenu.f) {
    case fin::delai:
      return genre::delai;
    case fin::trop_long:
      return genre::trop_long;
    case fin::signal:
      return genre::signal;
    case fin::statut:
      break;
  }
  // What a loader that cannot map the program or find its libraries does;
  // the reference writes its menu first.
  if (obtenu.code == statut_du_chargeur && obtenu.sortie.empty() && !attendu.sortie.empty()) return genre::demarrage;
  if (obtenu.sortie != attendu.sortie) return genre::sortie;
  if (obtenu.code != attendu.code) return genre::statut;
  return std::nullopt;
}

}  // namespace

std::optional<ecart> comparer(const issue& attendu, const issue& obtenu) {
  const std::optional<genre> g = genre_de(attendu, obtenu);
  if (!g) return std::nullopt;
  return ecart{.g = *g, .code = obtenu.code, .octet = premier_octet_different(attendu.sortie, obtenu.sortie)};
}

bool meme_facon(const ecart& a, const ecart& b) {
  if (a.g != b.g) return false;
  return (a.g != genre::signal && a.g != genre::statut) || a.code == b.code;
}
