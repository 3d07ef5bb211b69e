#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <streambuf>

#include "anneau.h"
#include "ens_dch.h"

void aff(ens s) { aff(s, std::cout); }

void aff(ens s, std::ostream& out) {
  // Numbers are formatted into a local block, so a long ring costs a few
  // stream writes rather than one a value.
  std::array<char, 512> bloc{};
  std::size_t n = 0;
  auto ecrire = [&](std::uint16_t v) {
    if (n > bloc.size() - 8) {
      out.write(bloc.data(), static_cast<std::streamsize>(n));
      n = 0;
    }
    n = static_cast<std::size_t>(std::to_chars(&bloc[n], &bloc[n + 6], v).ptr - bloc.data());
    bloc[n++] = ' ';
  };
  bloc[n++] = '[';
  bloc[n++] = ' ';
  if (s != nullptr) {
    for (maillon* m = s->prec; m != s; m = m->prec) ecrire(m->val);
    ecrire(s->val);
  }
  bloc[n++] = ']';
  bloc[n++] = '\n';
  out.write(bloc.data(), static_cast<std::streamsize>(n));
}

namespace {

bool blanc(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool chiffre(int c) { return c >= '0' && c <= '9'; }

}  // namespace

lecture lirent(std::istream& in, std::int32_t& x) {
  using traits = std::istream::traits_type;
  const std::istream::sentry pret(in, true);  // flushes a tied output stream first
  if (!pret) return lecture::fin;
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

ens lirens() { return lirens(std::cin); }

ens lirens(std::istream& in) {
  garde s;
  for (;;) {
    std::int32_t x = 0;
    const lecture l = lirent(in, x);
    if (l == lecture::fin) break;
    in.get();  // the one character after each number, whatever it is
    if (l == lecture::pas_entier) continue;
    if (x <= 0) break;
    if (x <= 50 && !app(s.s, static_cast<std::uint16_t>(x))) s.s = ins(s.s, static_cast<std::uint16_t>(x));
  }
  return s.lacher();
}
