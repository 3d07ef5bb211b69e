#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a program
# outside the project against it: once through find_package, once through
# pkg-config.
#   installation.sh BUILD_DIR SOURCE_DIR CXX CXXFLAGS
# The outside program is built with the same compiler flags as the library,
# so that an instrumented build links.
set -euo pipefail
build=$1
source=$2
cxx=$3
read -r -a drapeaux <<<"${4:-}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
attendu='card 49 [ 3 60 ]'

cmake --install "$build" --prefix "$tmp/prefixe" >/dev/null
for f in bin/uens include/ens_dch.h share/man/man1/uens.1; do
  [ -e "$tmp/prefixe/$f" ] || { echo "not installed: $f"; exit 1; }
done

cmake -S "$source/tests/installation" -B "$tmp/cmake" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="${4:-}" -DCMAKE_PREFIX_PATH="$tmp/prefixe" >/dev/null
cmake --build "$tmp/cmake" >/dev/null
sortie=$("$tmp/cmake/principal")
[ "$sortie" = "$attendu" ] || { echo "find_package: got '$sortie'"; exit 1; }

pc=$(dirname "$(find "$tmp/prefixe" -name ens_dch.pc)")
# shellcheck disable=SC2046
"$cxx" "${drapeaux[@]}" "$source/tests/installation/principal.cpp" -o "$tmp/pkg" \
  $(PKG_CONFIG_PATH="$pc" pkg-config --cflags --libs ens_dch) -Wl,-rpath,"$(PKG_CONFIG_PATH="$pc" pkg-config --variable=libdir ens_dch)"
sortie=$("$tmp/pkg")
[ "$sortie" = "$attendu" ] || { echo "pkg-config: got '$sortie'"; exit 1; }
echo "installed package found by find_package and by pkg-config"
