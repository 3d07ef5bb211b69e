// Finite sets of unsigned 16-bit integers, each kept as a circular doubly
// linked ring of heap nodes.
#ifndef ENS_DCH_H
#define ENS_DCH_H

// One header for C (C11 and later) and C++ (C++17 and later). The node, the
// handle and every operation have C linkage; the stream overloads, the
// integer reader, the ring owner and the views below are C++ only.
//
// Running out of memory: an operation that allocates (ins, sing, ref,
// lirens, unio, inter, diff, comp, and unio_sur, inter_sur and diff_sur)
// throws std::bad_alloc, having leaked nothing and changed none of its
// arguments (the stream that lirens reads aside, see there). This holds for
// every call on every thread, its first included. A C++ caller may catch it. A C caller cannot: the C++ run-time
// then finds no handler and calls std::terminate, which ends the program
// with SIGABRT; the call never returns, and no set is left half changed.
// GNU's run-time first writes on standard error "terminate called after
// throwing an instance of 'std::bad_alloc'", or of 'St9bad_alloc', the
// type's raw name, when there is not even the memory to spell it.

// C's names, which C++ has too: the declarations below are read by both.
// NOLINTBEGIN(modernize-deprecated-headers,modernize-use-using)
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

// The result of the operations marked so must be used: dropping the handle
// that ins or supp returns leaks or loses the ring.
#if defined(__cplusplus) && __cplusplus >= 201703L
#define ENS_DCH_RESULTAT [[nodiscard]]
#elif defined(__GNUC__)
#define ENS_DCH_RESULTAT __attribute__((warn_unused_result))
#else
#define ENS_DCH_RESULTAT
#endif

// Marks, for C++ callers, the operations that never throw; C has no
// exceptions to mark.
#ifdef __cplusplus
#define ENS_DCH_SANS_EXCEPTION noexcept
#else
#define ENS_DCH_SANS_EXCEPTION
#endif

#ifdef __cplusplus
extern "C" {
#endif

// One node of a ring, one element of a set.
//
// Invariants of a non-empty ring, checked by valide():
//  - for every node n, n->suiv->prec == n and n->prec->suiv == n;
//  - a one-node ring links to itself through both prec and suiv;
//  - walking suiv from the head visits every node exactly once and comes
//    back to the head, and so does walking prec.
// The forward order starts at the head and follows suiv; the display order
// is its reverse: it starts at head->prec, follows prec and ends with the
// head. Values are compared for equality only; a ring may hold one value
// twice (ins makes no membership test).
typedef struct maillon maillon;
struct maillon {
  maillon* prec;
  uint16_t val;
  maillon* suiv;
};

// A set: the head of its ring, or null for the empty set.
typedef maillon* ens;
// NOLINTEND(modernize-deprecated-headers,modernize-use-using)

// Element operations. Those that change a set change the ring they are
// given and return its new handle; the caller must use only the result.
// Every other operation but detr and the algebra's _sur forms takes its sets
// as const maillon* and leaves them untouched.

// Effects: none. Returns: the empty set; allocates nothing.
ENS_DCH_RESULTAT ens ensnouv(void) ENS_DCH_SANS_EXCEPTION;
// Effects: adds a node holding v just before the head of s.
// Returns: that node, the new head. Throws std::bad_alloc, s unchanged.
ENS_DCH_RESULTAT ens ins(ens s, uint16_t v);
// Returns: ins(ensnouv(), v).
ENS_DCH_RESULTAT ens sing(uint16_t v);
// Effects: unlinks and releases the first node in forward order holding v.
// Returns: that node's successor (the empty set if it was the only node),
// or s unchanged when no node holds v.
ENS_DCH_RESULTAT ens supp(ens s, uint16_t v) ENS_DCH_SANS_EXCEPTION;
// Returns: whether some node of s holds v.
ENS_DCH_RESULTAT bool app(const maillon* s, uint16_t v) ENS_DCH_SANS_EXCEPTION;
// Returns: a new ring of 1 to 50, inserted in increasing order (head 50).
ENS_DCH_RESULTAT ens ref(void);
// Returns: the number of nodes of s, truncated to 16 bits.
ENS_DCH_RESULTAT uint16_t card(const maillon* s) ENS_DCH_SANS_EXCEPTION;
// Returns: whether s is the empty set.
ENS_DCH_RESULTAT bool vide(const maillon* s) ENS_DCH_SANS_EXCEPTION;
// Effects: releases every node of s; s must not be used afterwards.
void detr(ens s) ENS_DCH_SANS_EXCEPTION;
// Returns: whether s satisfies the ring invariants above (a debug check).
// A null link, a half-linked ring or a walk that loops back to a node other
// than the head gives false; every node reached need only be readable.
ENS_DCH_RESULTAT bool valide(const maillon* s) ENS_DCH_SANS_EXCEPTION;

// Console operations, on the standard streams: std::cout and std::cin,
// which share C's stdout and stdin (unless a C++ program turned that off
// with sync_with_stdio), so that their bytes interleave exactly with stdio.

// Effects: writes "[ ", each value in display order followed by a space,
// then "]\n".
void aff(const maillon* s);
// Effects: reads integers as "%d" does, each followed by one discarded
// character, until one is 0 or less or the input ends. Returns: the new set
// of the values from 1 to 50, each inserted the first time it comes.
ENS_DCH_RESULTAT ens lirens(void);

// Set algebra: each result is a new set and the arguments stay unchanged.
// Throws std::bad_alloc with nothing leaked and the arguments unchanged.
// Each result is the very ring that the plain algorithm (a copy, then one
// membership walk or one supp for each value) builds, in time linear in the
// sizes of a and b: a map of the values held, one bit for each of the 65,536,
// is kept per thread. The one exception is diff when a holds twice a value
// that b holds: which node each removal takes then depends on where the
// earlier ones left the head, and diff sorts the nodes that b's values may
// take, in time n log n at most, with tables of some 40 bytes for each of
// them. inclu and eg stop at the first value missing, as the plain walk
// does.

// Returns: a copy of a, then the values of b that it lacks.
ENS_DCH_RESULTAT ens unio(const maillon* a, const maillon* b);
// Returns: the values of a that b holds.
ENS_DCH_RESULTAT ens inter(const maillon* a, const maillon* b);
// Returns: a copy of a less one node for each value of b, as successive
// supp calls leave it (headed at the successor of the last node removed).
ENS_DCH_RESULTAT ens diff(const maillon* a, const maillon* b);
// Returns: diff(ref(), a).
ENS_DCH_RESULTAT ens comp(const maillon* a);

// The same three made of a's own nodes, for a caller that replaces a by
// the result: they take a over, and only the result may be used afterwards.
// Each returns the very ring, values, order and head, that the one above it
// returns. They make nodes only for the values that unio adds, and release
// those that inter and diff leave out, so that a set that changes little
// costs no copy; diff_sur copies as diff does, then releases a, only where
// a holds twice a value that b holds or b is a node of a's ring. b is left
// unchanged, unless it is a or another node of a's ring, which may be
// given: its nodes are then a's, taken over with them.
// Throws std::bad_alloc, nothing leaked and a unchanged, still the caller's.
ENS_DCH_RESULTAT ens unio_sur(ens a, const maillon* b);
ENS_DCH_RESULTAT ens inter_sur(ens a, const maillon* b);
ENS_DCH_RESULTAT ens diff_sur(ens a, const maillon* b);
// Returns: whether every value of b is a value of a (b is included in a).
ENS_DCH_RESULTAT bool inclu(const maillon* a, const maillon* b) ENS_DCH_SANS_EXCEPTION;
// Returns: inclu(a, b) && inclu(b, a).
ENS_DCH_RESULTAT bool eg(const maillon* a, const maillon* b) ENS_DCH_SANS_EXCEPTION;

#ifdef __cplusplus
}  // extern "C"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <utility>
#ifdef __cpp_lib_ranges
#include <ranges>
#endif

// The console operations on any stream. When lirens(in) throws
// std::bad_alloc, it has still consumed the input up to the character after
// the number that it could not insert, and released the set read so far.
void aff(const maillon* s, std::ostream& out);
ENS_DCH_RESULTAT ens lirens(std::istream& in);

// How a read of one integer ended.
enum class lecture {
  entier,      // a number was read
  pas_entier,  // the next character cannot start a number; it is left unread
  fin,         // the input ended before a number
};
// Effects: skips blank space, then reads an optional sign and decimal digits,
// consuming them; a value beyond 32 bits is saturated. Sets x only when the
// result is lecture::entier.
ENS_DCH_RESULTAT lecture lirent(std::istream& in, std::int32_t& x);

// Owns a ring and releases it when it goes out of scope, so that a set is
// released on every path, an exception included. Operations that change the
// ring in place assign their result back to s. An owner moved from holds
// the empty set.
struct garde {
  ens s;

  explicit garde(ens r = nullptr) noexcept : s(r) {}
  garde(const garde&) = delete;
  garde& operator=(const garde&) = delete;
  garde(garde&& autre) noexcept : s(autre.lacher()) {}
  // Effects: releases the ring held, then takes autre's.
  garde& operator=(garde&& autre) noexcept {
    reset(autre.lacher());
    return *this;
  }
  ~garde() { detr(s); }

  // Effects: r becomes the owned ring and the previous one is released.
  void reset(ens r) noexcept { detr(std::exchange(s, r)); }
  // Returns: the ring, which the caller now owns.
  ENS_DCH_RESULTAT ens lacher() noexcept { return std::exchange(s, nullptr); }
};

// Views of a ring's values: ens_dch::affichage(s) in display order,
// ens_dch::avant(s) in forward order, each a bidirectional range of
// std::uint16_t values for range-for and <algorithm>; where the standard
// library has ranges (__cpp_lib_ranges), also a std::ranges::view and a
// borrowed range (its iterators may outlive it) for <ranges>. A view owns
// no node and its iterators refer to the nodes: any operation that changes
// the ring or releases it (ins, supp, detr) invalidates them.
namespace ens_dch {

// The two orders in which a ring is walked, defined with maillon above.
enum class ordre { avant, affichage };

class ensemble;

// Reads the values of a ring in order O. It holds the ring's first node in
// that order and its own node, null past the last one.
template <ordre O>
class iterateur {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = std::uint16_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::uint16_t*;
  using reference = const std::uint16_t&;

  iterateur() = default;
  // Requires: premier is the first node of a ring in order O, or null for
  // the empty set; n is a node of that ring, or null.
  iterateur(const maillon* premier, const maillon* n) noexcept : premier_(premier), n_(n) {}

  reference operator*() const noexcept { return n_->val; }
  pointer operator->() const noexcept { return &n_->val; }
  iterateur& operator++() noexcept {
    n_ = suivant(n_);
    if (n_ == premier_) n_ = nullptr;
    return *this;
  }
  iterateur operator++(int) noexcept {
    const iterateur i = *this;
    ++*this;
    return i;
  }
  // From past the end, the step back reaches the node before the first.
  iterateur& operator--() noexcept {
    n_ = precedent(n_ == nullptr ? premier_ : n_);
    return *this;
  }
  iterateur operator--(int) noexcept {
    const iterateur i = *this;
    --*this;
    return i;
  }
  friend bool operator==(const iterateur& a, const iterateur& b) noexcept { return a.n_ == b.n_; }
  friend bool operator!=(const iterateur& a, const iterateur& b) noexcept { return a.n_ != b.n_; }

 private:
  static const maillon* suivant(const maillon* n) noexcept { return O == ordre::avant ? n->suiv : n->prec; }
  static const maillon* precedent(const maillon* n) noexcept { return O == ordre::avant ? n->prec : n->suiv; }

  const maillon* premier_ = nullptr;
  const maillon* n_ = nullptr;
};

// The values of the set whose head it is given, in order O.
template <ordre O>
class vue {
 public:
  using iterator = iterateur<O>;

  vue() = default;
  explicit vue(const maillon* s) noexcept : tete_(s) {}
  explicit vue(const ensemble& e) noexcept;
  // A view of a temporary set would walk nodes released at the end of the
  // statement.
  explicit vue(const ensemble&&) = delete;

  ENS_DCH_RESULTAT iterator begin() const noexcept { return iterator(premier(), premier()); }
  ENS_DCH_RESULTAT iterator end() const noexcept { return iterator(premier(), nullptr); }
  ENS_DCH_RESULTAT bool empty() const noexcept { return tete_ == nullptr; }
  // Returns: the head of the ring viewed, null for the empty set.
  ENS_DCH_RESULTAT const maillon* tete() const noexcept { return tete_; }

 private:
  ENS_DCH_RESULTAT const maillon* premier() const noexcept {
    return O == ordre::avant || tete_ == nullptr ? tete_ : tete_->prec;
  }

  const maillon* tete_ = nullptr;
};

using affichage = vue<ordre::affichage>;
using avant = vue<ordre::avant>;

// Effects: writes what aff(a.tete(), out) writes, without its line end.
std::ostream& operator<<(std::ostream& out, affichage a);

// A set that owns its ring, as a value: copied, it copies the ring in the
// same display order; moved, it hands the ring over; destroyed, it releases
// it. Its values are those of the ring, in display order, a value that ins
// put in twice held twice. Only its members change the ring, so that a
// const ensemble is only read; get() and release() hand the ring to C code.
// Every member that allocates throws std::bad_alloc with the set unchanged.
class ensemble {
 public:
  using value_type = std::uint16_t;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const std::uint16_t&;
  using const_reference = const std::uint16_t&;
  using iterator = iterateur<ordre::affichage>;
  using const_iterator = iterator;

  ensemble() noexcept = default;
  // The constructors that insert start from the empty set, whose destructor
  // then releases what a throw leaves.
  //
  // Effects: inserts each value with ins, in the order given, repeats
  // included: the set displays them in that order, as lirens reads them.
  ensemble(std::initializer_list<std::uint16_t> valeurs) : ensemble() {
    for (const std::uint16_t v : valeurs) insert(v);
  }
  // Effects: takes the ring s, which the caller no longer owns.
  explicit ensemble(ens s) noexcept : s_(s), n_(compter(s)) {}
  // Effects: copies autre's ring, in the same display order.
  ensemble(const ensemble& autre) : ensemble() {
    for (const std::uint16_t v : affichage(autre.s_)) insert(v);
  }
  ensemble(ensemble&& autre) noexcept : s_(std::exchange(autre.s_, nullptr)), n_(std::exchange(autre.n_, 0)) {}
  ensemble& operator=(const ensemble& autre) {
    ensemble copie(autre);
    swap(copie);
    return *this;
  }
  ensemble& operator=(ensemble&& autre) noexcept {
    ensemble pris(std::move(autre));
    swap(pris);
    return *this;
  }
  ~ensemble() { detr(s_); }

  void swap(ensemble& autre) noexcept {
    std::swap(s_, autre.s_);
    std::swap(n_, autre.n_);
  }
  friend void swap(ensemble& a, ensemble& b) noexcept { a.swap(b); }

  // Returns: the ring, for the C functions that read a set.
  ENS_DCH_RESULTAT const maillon* get() const noexcept { return s_; }
  // Returns: the ring, which the caller now owns; the set is left empty.
  ENS_DCH_RESULTAT ens release() noexcept {
    n_ = 0;
    return std::exchange(s_, nullptr);
  }

  ENS_DCH_RESULTAT iterator begin() const noexcept { return affichage(s_).begin(); }
  ENS_DCH_RESULTAT iterator end() const noexcept { return affichage(s_).end(); }
  // Returns: the number of nodes, exact whatever their number (card keeps
  // 16 bits).
  ENS_DCH_RESULTAT size_type size() const noexcept { return n_; }
  ENS_DCH_RESULTAT bool empty() const noexcept { return s_ == nullptr; }
  // Returns: app(get(), v).
  ENS_DCH_RESULTAT bool contains(std::uint16_t v) const noexcept { return app(s_, v); }

  // Effects: s = ins(s, v): v displayed last, its node the new head.
  void insert(std::uint16_t v) {
    s_ = ins(s_, v);
    ++n_;
  }
  // Effects: s = supp(s, v). Returns: whether a node went.
  bool erase(std::uint16_t v) noexcept {
    if (s_ == nullptr) return false;
    // supp hands back the head itself both when no node holds v and when
    // the one that goes is the last in forward order, the head's prec.
    const bool dernier = s_->prec->val == v;
    const ens avant = s_;
    s_ = supp(s_, v);
    const bool parti = s_ != avant || dernier;
    n_ -= parti ? 1 : 0;
    return parti;
  }
  // Effects: detr(s); the set is empty.
  void clear() noexcept { detr(release()); }

  // The algebra, each a new set from the function named.
  friend ensemble operator|(const ensemble& a, const ensemble& b) { return ensemble(unio(a.s_, b.s_)); }
  friend ensemble operator&(const ensemble& a, const ensemble& b) { return ensemble(inter(a.s_, b.s_)); }
  friend ensemble operator-(const ensemble& a, const ensemble& b) { return ensemble(diff(a.s_, b.s_)); }
  // Returns: comp(a), the values of 1 to 50 that a lacks.
  friend ensemble operator~(const ensemble& a) { return ensemble(comp(a.s_)); }
  // Returns: eg(a, b), the same values, whatever their order and repeats.
  friend bool operator==(const ensemble& a, const ensemble& b) noexcept { return eg(a.s_, b.s_); }
  friend bool operator!=(const ensemble& a, const ensemble& b) noexcept { return !eg(a.s_, b.s_); }
  // Returns: inclu(b, a), whether every value of a is one of b.
  friend bool operator<=(const ensemble& a, const ensemble& b) noexcept { return inclu(b.s_, a.s_); }
  // Returns: inclu(a, b).
  friend bool operator>=(const ensemble& a, const ensemble& b) noexcept { return inclu(a.s_, b.s_); }
  // Effects: writes what aff writes, without its line end.
  friend std::ostream& operator<<(std::ostream& out, const ensemble& e) { return out << affichage(e.s_); }

 private:
  static size_type compter(const maillon* s) noexcept {
    const avant valeurs(s);
    return static_cast<size_type>(std::distance(valeurs.begin(), valeurs.end()));
  }

  ens s_ = nullptr;
  size_type n_ = 0;  // kept, so that size() takes constant time, as a standard container's
};

template <ordre O>
vue<O>::vue(const ensemble& e) noexcept : tete_(e.get()) {}

}  // namespace ens_dch

#ifdef __cpp_lib_ranges
template <ens_dch::ordre O>
inline constexpr bool std::ranges::enable_view<ens_dch::vue<O>> = true;
template <ens_dch::ordre O>
inline constexpr bool std::ranges::enable_borrowed_range<ens_dch::vue<O>> = true;
#endif
#endif  // __cplusplus

#endif  // ENS_DCH_H
