// Finite sets of unsigned 16-bit integers, each kept as a circular doubly
// linked ring of heap nodes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <utility>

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
struct maillon {
  maillon* prec;
  std::uint16_t val;
  maillon* suiv;
};

// A set: the head of its ring, or null for the empty set.
using ens = maillon*;

// Element operations. Those that change a set change the ring they are
// given and return its new handle; the caller must use only the result.
// Every other operation leaves its arguments untouched.

// Effects: none. Returns: the empty set; allocates nothing.
ens ensnouv();
// Effects: adds a node holding v just before the head of s.
// Returns: that node, the new head. Throws std::bad_alloc, s unchanged.
ens ins(ens s, std::uint16_t v);
// Returns: ins(ensnouv(), v).
ens sing(std::uint16_t v);
// Effects: unlinks and releases the first node in forward order holding v.
// Returns: that node's successor (the empty set if it was the only node),
// or s unchanged when no node holds v.
ens supp(ens s, std::uint16_t v);
// Returns: whether some node of s holds v.
bool app(ens s, std::uint16_t v);
// Returns: a new ring of 1 to 50, inserted in increasing order (head 50).
ens ref();
// Returns: the number of nodes of s, truncated to 16 bits.
std::uint16_t card(ens s);
// Returns: whether s is the empty set.
bool vide(ens s);
// Effects: releases every node of s; s must not be used afterwards.
void detr(ens s);
// Returns: whether s satisfies the ring invariants above (a debug check).
bool valide(ens s);

// Console operations.

// Effects: writes "[ ", each value in display order followed by a space,
// then "]\n" (to std::cout when no stream is given).
void aff(ens s);
void aff(ens s, std::ostream& out);
// Effects: reads integers as "%d" does, each followed by one discarded
// character, until one is 0 or less or the input ends (from std::cin when no
// stream is given). Returns: the new set of the values from 1 to 50, each
// inserted the first time it comes. Throws std::bad_alloc, nothing leaked.
ens lirens();
ens lirens(std::istream& in);

// How a read of one integer ended.
enum class lecture {
  entier,      // a number was read
  pas_entier,  // the next character cannot start a number; it is left unread
  fin,         // the input ended before a number
};
// Effects: skips blank space, then reads an optional sign and decimal digits,
// consuming them; a value beyond 32 bits is saturated. Sets x only when the
// result is lecture::entier.
lecture lirent(std::istream& in, std::int32_t& x);

// Set algebra: each result is a new set and the arguments stay unchanged.
// Throws std::bad_alloc with nothing leaked and the arguments unchanged.

// Returns: a copy of a, then the values of b that it lacks.
ens unio(ens a, ens b);
// Returns: the values of a that b holds.
ens inter(ens a, ens b);
// Returns: a copy of a less one node for each value of b.
ens diff(ens a, ens b);
// Returns: diff(ref(), a).
ens comp(ens a);
// Returns: whether every value of b is a value of a (b is included in a).
bool inclu(ens a, ens b);
// Returns: inclu(a, b) && inclu(b, a).
bool eg(ens a, ens b);

// Owns a ring and releases it when it goes out of scope, so that a set is
// released on every path, an exception included. Operations that change the
// ring in place assign their result back to s.
struct garde {
  ens s;

  explicit garde(ens r = nullptr) noexcept : s(r) {}
  garde(const garde&) = delete;
  garde& operator=(const garde&) = delete;
  ~garde() { detr(s); }

  // Effects: r becomes the owned ring and the previous one is released.
  void reset(ens r) noexcept { detr(std::exchange(s, r)); }
  // Returns: the ring, which the caller now owns.
  [[nodiscard]] ens lacher() noexcept { return std::exchange(s, nullptr); }
};
