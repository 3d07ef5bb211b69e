# Shared by the package test: a stale handle's read, in a program built
# against a tree that holds the static library, is reported by
# AddressSanitizer and by valgrind. Expects source, tmp, cxx and cxxflags,
# and echouer.

# perime NAME PREFIX
perime() {
  local dossier=$tmp/$1-perime programme inclure bibliotheque rapport
  mkdir -p "$dossier"
  inclure=$(dirname "$(find "$2" -name ens_dch.h)")
  bibliotheque=$(find "$2" -name libens_dch.a)
  [ -n "$bibliotheque" ] || return 0 # a shared build packages no static library
  programme=$source/tests/installation/perime.cpp
  "$cxx" -std=c++20 -g -fsanitize=address -I"$inclure" "$programme" "$bibliotheque" -o "$dossier/asan"
  if rapport=$("$dossier/asan" 2>&1 >/dev/null); then echouer "$1: AddressSanitizer saw no stale read"; fi
  grep -q 'AddressSanitizer: use-after-poison' <<<"$rapport" || echouer "$1: AddressSanitizer said: $rapport"
  "$cxx" -std=c++20 -g -I"$inclure" "$programme" "$bibliotheque" -o "$dossier/valgrind"
  if rapport=$(valgrind -q --error-exitcode=3 "$dossier/valgrind" 2>&1 >/dev/null); then
    echouer "$1: valgrind saw no stale read"
  fi
  grep -q 'Invalid read' <<<"$rapport" || echouer "$1: valgrind said: $rapport"
}
