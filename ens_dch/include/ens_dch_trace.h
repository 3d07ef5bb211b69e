// The seam through which a build watches every write into the rings, for a
// front end that shows each command's pointer writes step by step. In a build
// of the library with ENS_DCH_TRACE, each node made, each field written and
// each node released calls ens_dch_trace, which that build's program
// defines, in the order they happen; so do the walks' reads of a node's
// field and the outcome of each membership test. A program may report its
// own writes of a set's handle through the same hook. Each step comes with
// the chain of calls that made it, from the source as compiled: every traced
// function opens a frame (ENS_DCH_CADRE), and each frame holds the line it
// is at. A traced function names its pointers to nodes (ENS_DCH_VARIABLE)
// in its frame, and each step carries where they point then. Elsewhere all of
// it compiles to nothing. This header is not installed.
#ifndef ENS_DCH_TRACE_H
#define ENS_DCH_TRACE_H

#include <cstdint>

#include "ens_dch.h"

namespace ens_dch::trace {

// What a step did: wrote a node's prec, suiv or val, made a node, released
// it, changed the program's current set (of no node), read a node's field,
// or found whether a set holds a value.
enum class champ : int { prec, suiv, val, cree, libere, courant, lit, teste };

}  // namespace ens_dch::trace

#ifdef ENS_DCH_TRACE
namespace ens_dch::trace {

// A pointer to a node that a traced function names: its name as the code
// spells it, where it lives, and how to read the address it holds, read
// afresh at each step.
struct variable {
  const char* nom;
  const void* lieu;
  std::uintptr_t (*lire)(const void* lieu) noexcept;
  const variable* suivante;  // named before it in the same frame
};

// One call under way: the function as the source names it (a lambda by the
// function it is written in), its file, relative to the source tree, and the
// line it is at: the step's line in the innermost frame, the call into the
// next frame in the others; and its pointers named, the last one first.
struct cadre {
  const char* fonction;
  const char* fichier;
  std::uint_least32_t ligne;
  cadre* appelant;  // null in the outermost frame
  const variable* variables;
};

// The innermost frame of this thread, null outside every traced function.
inline thread_local cadre* sommet = nullptr;

// Effects: the innermost frame is at ligne. The lines come from
// __builtin_LINE(), which std::source_location is made of: neither the
// libc++ of the web build nor clang 14 over libstdc++ 12 has that class.
inline void noter(std::uint_least32_t ligne) noexcept {
  if (sommet != nullptr) sommet->ligne = ligne;
}

// A frame for the lifetime of one call, on every path out of it.
class ouverture {
 public:
  ouverture(const char* fonction, const char* fichier, std::uint_least32_t ligne) noexcept
      : c_{fonction, fichier, ligne, sommet, nullptr} {
    sommet = &c_;
  }
  // Effects: as above, the caller's frame first moved to the line of the call.
  ouverture(const char* fonction, const char* fichier, std::uint_least32_t ligne, std::uint_least32_t appel) noexcept
      : ouverture((noter(appel), fonction), fichier, ligne) {}
  ouverture(const ouverture&) = delete;
  ouverture& operator=(const ouverture&) = delete;
  ~ouverture() { sommet = c_.appelant; }

 private:
  cadre c_;
};

inline std::uintptr_t pointe(const maillon* n) noexcept { return reinterpret_cast<std::uintptr_t>(n); }
inline std::uintptr_t pointe(const garde& g) noexcept { return pointe(g.s); }

// A pointer named in the innermost frame for the lifetime of its scope,
// which the frame's outlasts.
template <class T>
class inscription {
 public:
  inscription(const char* nom, const T& v) noexcept : c_(sommet), v_{nom, &v, &lire, nullptr} {
    if (c_ == nullptr) return;
    v_.suivante = c_->variables;
    c_->variables = &v_;
  }
  inscription(const inscription&) = delete;
  inscription& operator=(const inscription&) = delete;
  ~inscription() {
    if (c_ != nullptr) c_->variables = v_.suivante;
  }

 private:
  static std::uintptr_t lire(const void* lieu) noexcept { return pointe(*static_cast<const T*>(lieu)); }

  cadre* c_;
  variable v_;
};

}  // namespace ens_dch::trace

// Requires: no throw and no allocation through the library: it is called
// from operations that may not fail, with their rings half changed.
// avant and apres are the field's values (addresses for the links), 0 where
// the step has none; for a read, avant is the champ read and apres the value
// read; for a test, avant is the value looked for and apres whether it is
// held. pile is the innermost frame, alive only during the call.
extern "C" void ens_dch_trace(const maillon* n, int champ, std::uintptr_t avant, std::uintptr_t apres,
                              const ens_dch::trace::cadre* pile) noexcept;

// At the top of a traced function: its frame, named nom. The file is the
// one the compiler was given, which the traced builds map to the tree's own.
#define ENS_DCH_CADRE(nom) const ::ens_dch::trace::ouverture ens_dch_cadre_(#nom, __builtin_FILE(), __builtin_LINE())
// The last parameter of a traced function that is not part of the C
// interface: the line of its call, which its frame gives to the caller's.
#define ENS_DCH_APPELANT , std::uint_least32_t ens_dch_appel_ = __builtin_LINE()
// The same as a function's only parameter; and both without their default,
// in the definition of a function declared before.
#define ENS_DCH_APPELANT_SEUL std::uint_least32_t ens_dch_appel_ = __builtin_LINE()
#define ENS_DCH_APPELANT_DEF , std::uint_least32_t ens_dch_appel_
#define ENS_DCH_APPELANT_SEUL_DEF std::uint_least32_t ens_dch_appel_
// At the top of a function with that parameter: its frame.
#define ENS_DCH_CADRE_APPELE(nom) \
  const ::ens_dch::trace::ouverture ens_dch_cadre_(#nom, __builtin_FILE(), __builtin_LINE(), ens_dch_appel_)
// A call into a traced function that cannot take that parameter (the C
// interface, a callback): the caller's frame moves to its line first. On one
// line: within a macro's arguments, every line is the line of its name.
#define ENS_DCH_APPEL(appel) (::ens_dch::trace::noter(__builtin_LINE()), appel)
// n's field f, read by a walk: a step.
#define ENS_DCH_LIRE(n, f) (::ens_dch::trace::lire((n), ::ens_dch::trace::champ::f, (n)->f), (n)->f)
// Whether a set holds v, tenu, as a step: n is the node v comes from, if any.
#define ENS_DCH_TESTE(n, v, tenu) ::ens_dch::trace::tester((n), (v), (tenu))
// After the declaration of nom, a pointer to a node or a garde: named in the
// innermost frame while it is in scope.
#define ENS_DCH_VARIABLE(nom) const ::ens_dch::trace::inscription ens_dch_variable_##nom(#nom, nom)
#else
#define ENS_DCH_CADRE(nom) static_assert(true)
#define ENS_DCH_APPELANT
#define ENS_DCH_APPELANT_SEUL
#define ENS_DCH_APPELANT_DEF
#define ENS_DCH_APPELANT_SEUL_DEF
#define ENS_DCH_CADRE_APPELE(nom) static_assert(true)
#define ENS_DCH_APPEL(appel) (appel)
#define ENS_DCH_LIRE(n, f) ((n)->f)
#define ENS_DCH_TESTE(n, v, tenu) (tenu)
#define ENS_DCH_VARIABLE(nom) static_assert(true)
#endif

namespace ens_dch::trace {

inline std::uintptr_t adresse(const maillon* n) noexcept { return reinterpret_cast<std::uintptr_t>(n); }

#ifdef ENS_DCH_TRACE
// Effects: reports a step to the build's hook, the innermost frame at ligne.
inline void tracer(const maillon* n, champ c, std::uintptr_t avant, std::uintptr_t apres,
                   std::uint_least32_t ligne = __builtin_LINE()) noexcept {
  noter(ligne);
  ens_dch_trace(n, static_cast<int>(c), avant, apres, sommet);
}

inline std::uintptr_t valeur(const maillon* v) noexcept { return adresse(v); }
inline std::uintptr_t valeur(std::uint16_t v) noexcept { return v; }

// Effects: reports the read of n's field f, which holds v.
template <class V>
void lire(const maillon* n, champ f, V v, std::uint_least32_t ligne = __builtin_LINE()) noexcept {
  tracer(n, champ::lit, static_cast<std::uintptr_t>(f), valeur(v), ligne);
}

// Effects: reports whether a set holds v. Returns: tenu.
inline bool tester(const maillon* n, std::uint16_t v, bool tenu,
                   std::uint_least32_t ligne = __builtin_LINE()) noexcept {
  tracer(n, champ::teste, v, tenu ? 1 : 0, ligne);
  return tenu;
}
#else
inline void tracer(const maillon* /*n*/, champ /*c*/, std::uintptr_t /*avant*/, std::uintptr_t /*apres*/) noexcept {}
#endif

}  // namespace ens_dch::trace

#endif  // ENS_DCH_TRACE_H
