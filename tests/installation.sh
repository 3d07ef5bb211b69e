#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed program from
# there, then builds and runs programs outside the project against it: in C++
# and in C11, each through find_package and through pkg-config.
#   installation.sh BUILD_DIR SOURCE_DIR CXX CXXFLAGS CC CFLAGS
# The outside programs are built with the same compiler flags as the library,
# so that an instrumented build links.
set -euo pipefail
build=$1
source=$2
cxx=$3
cc=$5
read -r -a cxxflags <<<"${4:-}"
read -r -a cflags <<<"${6:-}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefixe=$tmp/prefixe
# shellcheck source=consommer.sh
. "$source/tests/consommer.sh"

cmake --install "$build" --prefix "$prefixe" >/dev/null
for f in bin/uens include/ens_dch.h share/man/man1/uens.1; do
  [ -e "$prefixe/$f" ] || echouer "not installed: $f"
done
sortie=$(printf 'i\nk\nq\n' | env -u LD_LIBRARY_PATH "$prefixe/bin/uens") || echouer "installed uens failed"
grep -q '^Cardinalite : 50$' <<<"$sortie" || echouer "installed uens: unexpected output"

pc=$(dirname "$(find "$prefixe" -name ens_dch.pc)")
libdir=$(PKG_CONFIG_PATH="$pc" pkg-config --variable=libdir ens_dch)
# Prints the flags that the README gives for pkg-config.
pkg() { PKG_CONFIG_PATH="$pc" pkg-config --cflags --libs ens_dch; }

attendu_cxx=$'card 49 [ 3 60 ]\n[ 3 60 ] somme 1272'
cmake -S "$source/tests/installation" -B "$tmp/cmake" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="${4:-}" -DCMAKE_PREFIX_PATH="$prefixe" >/dev/null
cmake --build "$tmp/cmake" >/dev/null
verifier "C++, find_package" "$attendu_cxx" "$tmp/cmake/principal"
for norme in c++17 c++20; do
  # shellcheck disable=SC2046
  "$cxx" -std=$norme "${cxxflags[@]}" "$source/tests/installation/principal.cpp" -o "$tmp/pkg" $(pkg) \
    -Wl,-rpath,"$libdir"
  verifier "C++ ($norme), pkg-config" "$attendu_cxx" "$tmp/pkg"
done

cmake -S "$source/tests/installation/c" -B "$tmp/cmake_c" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_C_FLAGS="${6:-} -Wall -Wextra -Wpedantic -Werror" -DCMAKE_EXE_LINKER_FLAGS="${liaison_c[*]}" \
  -DCMAKE_PREFIX_PATH="$prefixe" >/dev/null
cmake --build "$tmp/cmake_c" >/dev/null
verifier "C, find_package" "$attendu_c" "$tmp/cmake_c/principal" "7 4 5 -1"
construire_c "$pc" "$tmp/pkg_c"
verifier "C, pkg-config" "$attendu_c" "$tmp/pkg_c" "7 4 5 -1"

# The header is C11, and C++17 or later, whatever standard the consumer picks.
"$cc" -std=c11 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -x c "$prefixe/include/ens_dch.h"
for norme in c++17 c++20 c++2b; do
  "$cxx" -std=$norme -Wall -Wextra -Wpedantic -Werror -fsyntax-only -x c++ "$prefixe/include/ens_dch.h"
done

# Read-only rings are passed as they are, in C and in C++.
"$cc" -std=c11 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I"$prefixe/include" "$source/tests/installation/lecture_seule.c"
"$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I"$prefixe/include" -x c++ \
  "$source/tests/installation/lecture_seule.c"

# A dropped result is a warning, in C and in C++.
printf '#include "ens_dch.h"\nvoid f(ens s) { ins(s, 5); }\n' >"$tmp/perdu.c"
cp "$tmp/perdu.c" "$tmp/perdu.cpp"
for essai in "$cc -std=c11 $tmp/perdu.c" "$cxx -std=c++17 $tmp/perdu.cpp"; do
  # shellcheck disable=SC2086
  if $essai -Wall -Werror -c -o "$tmp/perdu.o" -I"$prefixe/include" 2>"$tmp/messages"; then
    echouer "no warning for a dropped result: $essai"
  fi
  grep -q -E 'warn_unused_result|nodiscard' "$tmp/messages" || echouer "$(cat "$tmp/messages")"
done

# From C, running out of memory ends the program by std::terminate, as the
# header says. AddressSanitizer cannot run under an address-space limit.
if [[ " ${6:-} " != *-fsanitize=* ]]; then
  statut=0
  (ulimit -v 262144 && exec "$tmp/pkg_c" epuiser) 2>"$tmp/messages" || statut=$?
  [ "$statut" -eq 134 ] || echouer "C, out of memory: exit status $statut"
  grep -q 'std::bad_alloc' "$tmp/messages" || echouer "C, out of memory: $(cat "$tmp/messages")"
fi
echo "installed tree used by the program, and from C++ and C by find_package and by pkg-config"
