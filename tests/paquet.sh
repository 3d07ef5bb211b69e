#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it into a temporary folder
# (never onto the system), checks what it holds and its metadata, and builds a
# C program against what it holds.
#   paquet.sh BUILD_DIR SOURCE_DIR CC CFLAGS
set -euo pipefail
build=$1
source=$2
cc=$3
read -r -a cflags <<<"${4:-}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=consommer.sh
. "$source/tests/consommer.sh"

cpack -G DEB -B "$tmp" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(find "$tmp" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || echouer "no .deb made"
racine=$tmp/racine
dpkg-deb -x "$deb" "$racine"
for f in usr/bin/uens usr/share/man/man1/uens.1 usr/include/ens_dch.h; do
  [ -e "$racine/$f" ] || echouer "not in the package: $f"
done
for f in 'libens_dch.*' ens_dchConfig.cmake ens_dchTargets.cmake ens_dch.pc; do
  [ -n "$(find "$racine/usr" -name "$f")" ] || echouer "not in the package: $f"
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || echouer "version: $(dpkg-deb -f "$deb" Version)"
for champ in Package Maintainer Description; do
  [ -n "$(dpkg-deb -f "$deb" "$champ")" ] || echouer "no $champ field"
done
# A program linked to shared libraries depends on their packages; a static one on none.
if readelf -d "$racine/usr/bin/uens" | grep -q NEEDED; then
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || echouer "Depends: $(dpkg-deb -f "$deb" Depends)"
fi

construire_c "$(dirname "$(find "$racine" -name ens_dch.pc)")" "$tmp/principal"
verifier "C, from the package" "$attendu_c" "$tmp/principal" "7 4 5 -1"
echo "package $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
