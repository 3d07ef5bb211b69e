/*
 * Two stream buffers over storage given by the caller. A full output buffer is written at once
 * through sync when it is the only one; otherwise relayer hands it to the destination and moves
 * round to the next. Input flushes the output before each read, and either side keeps its first
 * error.
 */
#include "tampons.h"

sortie_tamponnee::sortie_tamponnee(destination& d, std::span<char> tampon, std::span<char> suivants)
    : destination_(d),
      premier_(tampon),
      suivants_(suivants),
      tampons_(suivants.empty() ? 1 : 1 + suivants.size() / tampon.size()) {
  setp(premier_.data(), premier_.data() + premier_.size());
}

std::span<char> sortie_tamponnee::tampon() const noexcept {
  // With buffers of 100 bytes, buffer 3 starts at byte 200 of suivants_.
  return courant_ == 0 ? premier_ : suivants_.subspan((courant_ - 1) * premier_.size(), premier_.size());
}

sortie_tamponnee::~sortie_tamponnee() { (void)destination_.attendre(); }

sortie_tamponnee::int_type sortie_tamponnee::overflow(int_type c) {
  // Either call, when it succeeds, leaves an empty put area, which gives c its place below.
  if ((tampons_ == 1 ? sync() : relayer()) != 0) return traits_type::eof();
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
  // Blocks handed over earlier must be out first, or these bytes could overtake them; an error
  // among them also stops this write.
  int erreur = destination_.attendre();
  if (erreur == 0 && !en_attente.empty()) erreur = destination_.ecrire(en_attente);
  if (retenir(erreur) != 0) return -1;
  setp(tampon().data(), tampon().data() + tampon().size());
  return 0;
}

int sortie_tamponnee::relayer() {
  if (erreur_ != 0) return -1;
  const std::string_view plein(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The next buffer is free once fewer than all the others are in flight.
  if (retenir(destination_.confier(plein, tampons_ - 1)) != 0) return -1;
  // With three buffers, at most two are in flight once confier returns, and courant_ goes 0, 1, 2,
  // 0.
  courant_ = (courant_ + 1) % tampons_;
  setp(tampon().data(), tampon().data() + tampon().size());
  return 0;
}

entree_tamponnee::entree_tamponnee(source& s, std::ostream& avant_attente, std::span<char> tampon)
    : source_(s), avant_attente_(avant_attente), tampon_(tampon) {
  // An empty get area, so that the first extraction calls underflow.
  setg(tampon_.data(), tampon_.data(), tampon_.data());
}

entree_tamponnee::int_type entree_tamponnee::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fin_) return traits_type::eof();
  avant_attente_.flush();
  const source::lu lu = source_.lire(tampon_);
  // No bytes means the end, an error or no memory: each ends the input for good, and the fields
  // keep which it was.
  if (lu.octets == 0) {
    fin_ = true;
    erreur_ = lu.erreur;
    sans_memoire_ = lu.sans_memoire;
    return traits_type::eof();
  }
  setg(tampon_.data(), tampon_.data(), tampon_.data() + lu.octets);
  return traits_type::to_int_type(*gptr());
}
