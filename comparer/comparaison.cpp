/*
 * Decides whether a program's run differs from the reference's, and how. comparer takes the first
 * kind that genre_de finds and adds the code and the first differing byte; meme_facon then tells
 * whether two such results are alike.
 */
#include "comparaison.h"

#include <algorithm>
#include <csignal>
#include <string_view>

namespace {

constexpr int statut_du_chargeur = 127;

std::size_t premier_octet_different(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  // The search stops at the shorter length: "ab" against "abc" gives 2.
  const auto [pa, pb] = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
  return static_cast<std::size_t>(pa - a.begin());
}

// What AddressSanitizer writes for a fault that would otherwise be SIGSEGV.
constexpr std::string_view faute_d_adresse = "AddressSanitizer: SEGV";

// UBSan's messages lack the word ERROR, and by default the program carries on after them, so its
// exit status may show nothing.
bool rapport_d_assainisseur(const std::string& erreurs) {
  return erreurs.find("ERROR: AddressSanitizer") != std::string::npos ||
         erreurs.find("ERROR: LeakSanitizer") != std::string::npos ||
         erreurs.find(": runtime error: ") != std::string::npos;
}

std::optional<genre> genre_de(const issue& attendu, const issue& obtenu, bool assainisseurs) {
  if (assainisseurs && obtenu.f != fin::delai && obtenu.f != fin::trop_long) {
    // Looked for first, because such a report also holds "ERROR: AddressSanitizer" and would
    // otherwise count as memoire.
    if (obtenu.erreurs.find(faute_d_adresse) != std::string::npos) return genre::signal;
    if (rapport_d_assainisseur(obtenu.erreurs)) return genre::memoire;
  }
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

std::optional<ecart> comparer(const issue& attendu, const issue& obtenu, bool assainisseurs) {
  const std::optional<genre> g = genre_de(attendu, obtenu, assainisseurs);
  if (!g) return std::nullopt;
  // AddressSanitizer catches the fault and ends the program with an exit status, so the signal it
  // stands for is put back.
  const bool faute = *g == genre::signal && obtenu.f != fin::signal;
  return ecart{
      .g = *g, .code = faute ? SIGSEGV : obtenu.code, .octet = premier_octet_different(attendu.sortie, obtenu.sortie)};
}

bool meme_facon(const ecart& a, const ecart& b) {
  if (a.g != b.g) return false;
  // The octet is left out: outputs that differ at bytes 40 and 4 are alike, but exit statuses 1
  // and 2 are not.
  return (a.g != genre::signal && a.g != genre::statut) || a.code == b.code;
}
