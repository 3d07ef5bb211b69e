/*
 * Runs the dialogue on an input held in memory, either whole, to keep its output and status, or
 * one etape at a time into a buffer that discards the output, noting after each how far the input
 * was read.
 */
#include "reference.h"

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "dialogue.h"
#include "execution.h"

namespace {

// Takes every byte and keeps none.
class puits final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*octets*/, std::streamsize n) override { return n; }
};

std::size_t position(std::istream& in) {
  // Asked of the buffer, as tellg gives -1 once a read has failed at the end.
  return static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
}

}  // namespace

issue reference(std::string_view entree) {
  std::istringstream in{std::string(entree)};
  std::ostringstream out;
  const bilan b = derouler(in, out);
  return {.sortie = std::move(out).str(), .f = fin::statut, .code = b == bilan::termine ? 0 : 1};
}

std::vector<std::size_t> fins_de_commandes(std::string_view entree) {
  std::istringstream in{std::string(entree)};
  puits p;
  std::ostream out(&p);
  dialogue d(in, out);
  std::vector<std::size_t> fins;
  while (d.etape()) fins.push_back(position(in));
  const std::size_t arret = position(in);
  // After q the stop lies past the last end: "h\nq\n" gives 2 and 3. For "h\n" both are 2, kept
  // once.
  if (fins.empty() || fins.back() != arret) fins.push_back(arret);
  return fins;
}
