#include "tampons.h"

#include <utility>

sortie_tamponnee::sortie_tamponnee(destination& d, std::span<char> tampon, std::span<char> second)
    : destination_(d), tampon_(tampon), second_(second) {
  setp(tampon_.data(), tampon_.data() + tampon_.size());
}

sortie_tamponnee::~sortie_tamponnee() { (void)destination_.attendre(); }

sortie_tamponnee::int_type sortie_tamponnee::overflow(int_type c) {
  if ((second_.empty() ? sync() : relayer()) != 0) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int sortie_tamponnee::retenir(int erreur) {
  erreur_ = erreur;
  if (erreur_ == 0) return 0;
  // No put area: every later write reaches overflow, which refuses it.
  setp(nullptr, nullptr);
  return -1;
}

// Everything written before it returns: the output must be visible before
// the program waits for input or ends.
int sortie_tamponnee::sync() {
  if (erreur_ != 0) return -1;
  const std::string_view en_attente(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  int erreur = destination_.attendre();
  if (erreur == 0 && !en_attente.empty()) erreur = destination_.ecrire(en_attente);
  if (retenir(erreur) != 0) return -1;
  setp(tampon_.data(), tampon_.data() + tampon_.size());
  return 0;
}

int sortie_tamponnee::relayer() {
  if (erreur_ != 0) return -1;
  const std::string_view plein(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  if (retenir(destination_.confier(plein)) != 0) return -1;
  std::swap(tampon_, second_);
  setp(tampon_.data(), tampon_.data() + tampon_.size());
  return 0;
}

entree_tamponnee::entree_tamponnee(source& s, std::ostream& avant_attente, std::span<char> tampon)
    : source_(s), avant_attente_(avant_attente), tampon_(tampon) {
  setg(tampon_.data(), tampon_.data(), tampon_.data());
}

entree_tamponnee::int_type entree_tamponnee::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fin_) return traits_type::eof();
  avant_attente_.flush();
  const source::lu lu = source_.lire(tampon_);
  if (lu.octets == 0) {
    fin_ = true;
    erreur_ = lu.erreur;
    sans_memoire_ = lu.sans_memoire;
    return traits_type::eof();
  }
  setg(tampon_.data(), tampon_.data(), tampon_.data() + lu.octets);
  return traits_type::to_int_type(*gptr());
}
