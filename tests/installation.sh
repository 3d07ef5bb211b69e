#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed program from
# there, reads its manual pages, then builds and runs programs outside the
# project against it: in C++ and in C11, each through find_package and
# through pkg-config.
#   installation.sh BUILD_DIR SOURCE_DIR CXX CXXFLAGS CC CFLAGS
# The outside programs are built with the same compiler flags as the library,
# so that an instrumented build links.
# shellcheck source=preambule.sh
. "$(dirname "$0")/preambule.sh"
prefixe=$tmp/prefixe

cmake --install "$build" --prefix "$prefixe" >/dev/null
for f in bin/uens bin/uens-comparer include/ens_dch.h share/man/man1/uens.1.gz share/man/man1/uens-comparer.1.gz \
  share/man/man3/ens_dch.3ens.gz; do
  [ -e "$prefixe/$f" ] || echouer "not installed: $f"
done
# Debian's own documents go in the packages only.
if [ -e "$prefixe/share/doc" ] || [ -e "$prefixe/share/lintian" ]; then echouer "Debian's documents installed"; fi
sortie=$(printf 'i\nk\nq\n' | env -u LD_LIBRARY_PATH "$prefixe/bin/uens") || echouer "installed uens failed"
grep -q '^Cardinalite : 50$' <<<"$sortie" || echouer "installed uens: unexpected output"
# The installed checker finds the installed program and its own launcher.
(cd "$tmp" && PATH="$prefixe/bin:$PATH" env -u LD_LIBRARY_PATH uens-comparer --sessions 50 "${sans_limite[@]}" -- uens) \
  >"$tmp/comparer" || echouer "installed uens-comparer: $(cat "$tmp/comparer")"

if command -v man >/dev/null; then
  for page in man1/uens.1.gz man1/uens-comparer.1.gz man3/ens_dch.3ens.gz; do page_man "$prefixe/share/man/$page"; done
  pages_des_noms "$prefixe/share/man" "$prefixe/include/ens_dch.h"
fi

consommer installation "$prefixe"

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
  (ulimit -v 262144 && exec "$tmp/installation/pkg_c" epuiser) 2>"$tmp/messages" || statut=$?
  [ "$statut" -eq 134 ] || echouer "C, out of memory: exit status $statut"
  grep -q 'std::bad_alloc' "$tmp/messages" || echouer "C, out of memory: $(cat "$tmp/messages")"
fi
echo "installed tree used by the program, and from C++ and C by find_package and by pkg-config"
