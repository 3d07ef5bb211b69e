#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>

#include "anneau.h"
#include "ens_dch.h"
#include "ens_dch_trace.h"

namespace {

// The text of every value below 1000 followed by its space, and its length:
// sets hold mostly small values, and copying four bytes is much cheaper than
// formatting a number.
struct texte_court {
  std::array<char, 4> octets;
  std::uint8_t longueur;
};

constexpr std::array<texte_court, 1000> textes_courts = [] {
  std::array<texte_court, 1000> table{};
  for (unsigned v = 0; v < table.size(); ++v) {
    texte_court& t = table[v];
    unsigned n = 0;
    if (v >= 100) t.octets[n++] = static_cast<char>('0' + v / 100);
    if (v >= 10) t.octets[n++] = static_cast<char>('0' + v / 10 % 10);
    t.octets[n++] = static_cast<char>('0' + v % 10);
    t.octets[n++] = ' ';
    t.longueur = static_cast<std::uint8_t>(n);
  }
  return table;
}();

// The two digits of every value below 100, a leading zero included.
constexpr std::array<std::array<char, 2>, 100> paires = [] {
  std::array<std::array<char, 2>, 100> table{};
  for (unsigned v = 0; v < table.size(); ++v) {
    table[v] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  }
  return table;
}();

// Writes v and a space at p, which has room for seven bytes; returns the end.
char* ecrire_valeur(char* p, std::uint16_t v) {
  if (v < textes_courts.size()) {
    std::memcpy(p, textes_courts[v].octets.data(), 4);
    return p + textes_courts[v].longueur;
  }
  // From 1000 on: the hundreds from the table of short values, less its
  // space, then the last two digits.
  const texte_court& tete = textes_courts[v / 100];
  std::memcpy(p, tete.octets.data(), 4);
  p += tete.longueur - 1;
  std::memcpy(p, paires[v % 100].data(), 2);
  p[2] = ' ';
  return p + 3;
}

// Effects: writes "[ ", each value of s in display order followed by a
// space, then "]" and, when ligne, a line end.
void ecrire_ensemble(std::ostream& out, const maillon* s, bool ligne ENS_DCH_APPELANT) {
  ENS_DCH_CADRE_APPELE(ecrire_ensemble);
  ENS_DCH_VARIABLE(s);
  const std::ostream::sentry pret(out);  // flushes a tied stream first, as any output does
  if (!pret) return;
  // Values are formatted into a local block, so a long ring costs a few
  // buffer writes rather than one a value.
  std::array<char, 512> bloc;  // not cleared: only what is written is read
  char* p = bloc.data();
  auto vider = [&] {
    const auto n = static_cast<std::streamsize>(p - bloc.data());
    if (out.rdbuf()->sputn(bloc.data(), n) != n) out.setstate(std::ios::badbit);
    p = bloc.data();
  };
  auto ecrire = [&](std::uint16_t v) {
    if (p > bloc.data() + bloc.size() - 8) vider();
    p = ecrire_valeur(p, v);
  };
  *p++ = '[';
  *p++ = ' ';
  // The walk by hand, which the benchmarks find faster than the view's.
  if (s != nullptr) {
    const maillon* m = ENS_DCH_LIRE(s, prec);
    ENS_DCH_VARIABLE(m);
    for (; m != s; m = ENS_DCH_LIRE(m, prec)) ecrire(ENS_DCH_LIRE(m, val));
    ecrire(ENS_DCH_LIRE(s, val));
  }
  *p++ = ']';
  if (ligne) *p++ = '\n';
  vider();
}

}  // namespace

void aff(const maillon* s, std::ostream& out) {
  ENS_DCH_CADRE(aff);
  ecrire_ensemble(out, s, true);
}

std::ostream& ens_dch::operator<<(std::ostream& out, affichage a) {
  ENS_DCH_CADRE(operator<<);
  ecrire_ensemble(out, a.tete(), false);
  return out;
}

namespace {

// Space, or one of \t \n \v \f \r, which stand together in ASCII.
bool blanc(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool chiffre(int c) { return c >= '0' && c <= '9'; }

// Reads one integer from in's buffer, past the sentry that the caller made.
lecture lire(std::istream& in, std::int32_t& x) {
  using traits = std::istream::traits_type;
  if (!in.good()) return lecture::fin;  // an end of input stays final, even on a terminal
  std::streambuf& sb = *in.rdbuf();
  int c = sb.sgetc();
  while (blanc(c)) c = sb.snextc();
  const bool negatif = c == '-';
  if (c == '-' || c == '+') c = sb.snextc();
  if (c == traits::eof()) {
    in.setstate(std::ios::eofbit);
    return lecture::fin;
  }
  if (!chiffre(c)) return lecture::pas_entier;
  // Saturates at 2^31: enough to tell every 32-bit value and both limits.
  constexpr std::int64_t borne = std::int64_t{1} << 31;
  std::int64_t v = 0;
  for (; chiffre(c); c = sb.snextc()) v = std::min(v * 10 + (c - '0'), borne);
  if (c == traits::eof()) in.setstate(std::ios::eofbit);
  x = static_cast<std::int32_t>(negatif ? -v : std::min(v, borne - 1));
  return lecture::entier;
}

// Discards the one character that follows a number, whatever it is.
void sauter(std::istream& in) {
  if (std::istream::traits_type::eq_int_type(in.rdbuf()->sbumpc(), std::istream::traits_type::eof())) {
    in.setstate(std::ios::eofbit);
  }
}

}  // namespace

lecture lirent(std::istream& in, std::int32_t& x) {
  const std::istream::sentry pret(in, true);  // flushes a tied output stream first
  if (!pret) return lecture::fin;
  return lire(in, x);
}

ens lirens(std::istream& in) {
  ENS_DCH_CADRE(lirens);
  const std::istream::sentry pret(in, true);
  if (!pret) return ensnouv();
  garde s;
  ENS_DCH_VARIABLE(s);
  for (;;) {
    std::int32_t x = 0;
    const lecture l = lire(in, x);
    if (l == lecture::fin) break;
    sauter(in);
    if (l == lecture::pas_entier) continue;
    if (x <= 0) break;
    if (x <= 50 && !ENS_DCH_APPEL(app(s.s, static_cast<std::uint16_t>(x)))) {
      s.s = ENS_DCH_APPEL(ins(s.s, static_cast<std::uint16_t>(x)));
    }
  }
  return s.lacher();
}
