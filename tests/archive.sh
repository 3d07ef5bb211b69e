#!/usr/bin/env bash
# Makes the tarball of the build, unpacks it into a temporary folder, checks
# its layout, runs the program from it and builds the C and C++ consumers
# against it, wherever it was unpacked.
#   archive.sh BUILD_DIR SOURCE_DIR CXX CXXFLAGS CC CFLAGS
# shellcheck source=preambule.sh
. "$(dirname "$0")/preambule.sh"

# Under a umask that lets the group write, which the tarball's modes ignore.
(umask 0002 && cpack -G TGZ -B "$tmp" --config "$build/CPackConfig.cmake" >/dev/null)
archives=("$tmp"/*.tar.gz)
if [ ${#archives[@]} -ne 1 ] || [ ! -f "${archives[0]}" ]; then echouer "tarballs made: ${archives[*]}"; fi
tar -xzf "${archives[0]}" -C "$tmp"
racine=${archives[0]%.tar.gz}
[ -d "$racine" ] || echouer "no top folder $(basename "$racine") in the tarball"

# Everything under bin/, include/, lib/ and share/, but the licence and the
# README at the top, as they are in the sources; none of Debian's documents.
autres=$(cd "$racine" && find . -type f ! -path './bin/*' ! -path './include/*' ! -path './lib/*' \
  ! -path './share/*' ! -name LICENSE ! -name README.md)
[ -z "$autres" ] || echouer "out of place: $autres"
cmp -s "$racine/LICENSE" "$source/LICENSE" || echouer "LICENSE differs from the sources'"
cmp -s "$racine/README.md" "$source/README.md" || echouer "README.md differs from the sources'"
if [ -e "$racine/share/doc" ] || [ -e "$racine/share/lintian" ]; then echouer "Debian's documents in the tarball"; fi
autres_modes=$(tar -tvzf "${archives[0]}" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/')
[ -z "$autres_modes" ] || echouer "modes: $autres_modes"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
for f in bin/uens bin/uens-comparer include/ens_dch.h "$libdir/pkgconfig/ens_dch.pc" \
  "$libdir/cmake/ens_dch/ens_dchConfig.cmake" share/man/man1/uens.1.gz share/man/man1/uens-comparer.1.gz \
  share/man/man3/ens_dch.3ens.gz; do
  [ -f "$racine/$f" ] || echouer "not in the tarball: $f"
done

pages_des_noms "$racine/share/man" "$racine/include/ens_dch.h"

sortie=$(printf 'i\nk\nq\n' | env -u LD_LIBRARY_PATH "$racine/bin/uens") || echouer "uens from the tarball failed"
grep -q '^Cardinalite : 50$' <<<"$sortie" || echouer "uens from the tarball: unexpected output"
env -u LD_LIBRARY_PATH "$racine/bin/uens-comparer" --sessions 50 "${sans_limite[@]}" -- "$racine/bin/uens" \
  >"$tmp/comparer" ||
  echouer "uens-comparer from the tarball: $(cat "$tmp/comparer")"
consommer archive "$racine"
echo "tarball $(basename "${archives[0]}"): library in $libdir"
