#!/usr/bin/env bash
# Makes the Debian packages of the build, unpacks them into a temporary folder
# (never onto the system), checks what each holds and its metadata, and builds
# the C and C++ consumers against what they hold.
#   paquet.sh BUILD_DIR SOURCE_DIR CXX CXXFLAGS CC CFLAGS
# shellcheck source=preambule.sh
. "$(dirname "$0")/preambule.sh"
# shellcheck source=perime.sh
. "$source/tests/perime.sh"

# Under a umask that lets the group write, which the packages' modes ignore.
(umask 0002 && cpack -G DEB -B "$tmp" --config "$build/CPackConfig.cmake" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
partagee=$(sed -n "s/^BUILD_SHARED_LIBS:[A-Z]*=//p" "$build/CMakeCache.txt")
attendus=(libens-dch-dev uens)
if [ "$partagee" = ON ]; then attendus=(libens-dch-dev libens-dch1 uens); fi
obtenus=$(find "$tmp" -maxdepth 1 -name '*.deb' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$obtenus" = "$(printf "%s_${version}_amd64.deb " "${attendus[@]}")" ] || echouer "packages made: $obtenus"

racine=$tmp/racine
deb() { echo "$tmp/$1_${version}_amd64.deb"; }
# contenu PACKAGE: the files that the package holds, one a line.
contenu() { dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ { print $6 }'; }
# tient PACKAGE PATTERN: some file of the package matches the extended regex.
tient() { contenu "$1" | grep -q -E "$2" || echouer "$1 holds nothing like $2"; }
for paquet in "${attendus[@]}"; do
  dpkg-deb -x "$(deb "$paquet")" "$racine"
  [ "$(dpkg-deb -f "$(deb "$paquet")" Version)" = "$version" ] || echouer "$paquet: version"
  [ "$(dpkg-deb -f "$(deb "$paquet")" Source)" = ens-dch ] || echouer "$paquet: source"
  tient "$paquet" "^\./usr/share/doc/$paquet/copyright$"
  tient "$paquet" "^\./usr/share/doc/$paquet/changelog\.gz$"
done

# What each package holds, and only there.
tient uens '^\./usr/bin/uens$'
tient uens '^\./usr/share/man/man1/uens\.1\.gz$'
tient uens '^\./usr/bin/uens-comparer$'
tient uens '^\./usr/share/man/man1/uens-comparer\.1\.gz$'
for f in '/include/ens_dch\.h$' '/libens_dch\.(a|so)$' '/ens_dchConfig\.cmake$' '/ens_dchTargets\.cmake$' \
  '/pkgconfig/ens_dch\.pc$' '/man3/ens_dch\.3ens\.gz$' '/man3/ins\.3ens\.gz$'; do
  tient libens-dch-dev "$f"
done
! contenu uens | grep -q -E 'include|/lib/' || echouer "uens holds development files"
! contenu libens-dch-dev | grep -q -E '/bin/|\.so\.' || echouer "libens-dch-dev holds run-time files"
[ -z "$(find "$racine/usr/share/man" -type f ! -name '*.gz')" ] || echouer "an uncompressed manual page"
for paquet in "${attendus[@]}"; do
  autres_modes=$(dpkg-deb -c "$(deb "$paquet")" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/')
  [ -z "$autres_modes" ] || echouer "$paquet: modes: $autres_modes"
done
for section in uens:education libens-dch-dev:libdevel; do
  [ "$(dpkg-deb -f "$(deb "${section%%:*}")" Section)" = "${section#*:}" ] || echouer "$section: section"
done

# Both documents come from the sources: the licence is the one at the top of
# the tree, and the changelog's last entry is this version.
for paquet in "${attendus[@]}"; do
  doc=$racine/usr/share/doc/$paquet
  head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    echouer "$paquet: copyright is not machine-readable"
  diff <(sed -n '/^ Permission/,$ { s/^ //; s/^\.$//; p; }' "$doc/copyright") \
    <(sed -n '/^Permission/,$ p' "$source/LICENSE") >/dev/null || echouer "$paquet: the licence differs from LICENSE"
  zcat "$doc/changelog.gz" | head -n 1 | grep -q "^ens-dch ($version) " || echouer "$paquet: changelog"
done

# The programs, linked as the build chose: wholly static, or with the C
# library shared and the C++ run-time linked in, as the package preset does,
# or with both shared; stripped of their symbols and of the compiler's notes.
option() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
for programme in "$racine/usr/bin/uens" "$racine/usr/bin/uens-comparer"; do
  nom=$(basename "$programme")
  if [ "$(option UENS_STATIQUE)" = ON ] && [ "$partagee" != ON ]; then
    ! readelf -d "$programme" | grep -q NEEDED || echouer "$nom: not static"
  else
    readelf -d "$programme" | grep -q 'NEEDED.*\[libc\.so\.6\]' || echouer "$nom: not linked to the C library"
    if [ "$(option UENS_CXX_STATIQUE)" = ON ] && [ "$partagee" != ON ]; then
      ! readelf -d "$programme" | grep -q 'libstdc++' || echouer "$nom: the C++ run-time is shared"
    fi
  fi
  ! readelf -S -W "$programme" | grep -q ' \.symtab ' || echouer "$nom: not stripped"
done
if [ "$(option UENS_STATIQUE)" != ON ] || [ "$partagee" = ON ]; then
  dpkg-deb -f "$(deb uens)" Depends | grep -q 'libc6' || echouer "uens: Depends: $(dpkg-deb -f "$(deb uens)" Depends)"
fi
if [ "$partagee" = ON ]; then
  dpkg-deb -f "$(deb uens)" Depends | grep -q "libens-dch1 (= $version)" || echouer "uens: no dependency on the library"
fi
for binaire in "$racine/usr/bin/uens" "$racine/usr/bin/uens-comparer" $(find "$racine/usr/lib" -name 'libens_dch.*' -type f); do
  ! readelf -S -W "$binaire" | grep -q -E ' \.(comment|note|debug_[a-z]+) ' || echouer "$binaire: unneeded sections"
done

page_man "$racine/usr/share/man/man3/ens_dch.3ens.gz"
pages_des_noms "$racine/usr/share/man" "$racine/usr/include/ens_dch.h"
# The packages' pkg-config file names /usr, where they put everything, so
# that its flags name the system's folders as the system does; the
# consumers built here find the unpacked files by moving that prefix.
pc_paquet=$(dirname "$(find "$racine" -name ens_dch.pc)")
read -r -a drapeaux <<<"$(PKG_CONFIG_PATH=$pc_paquet PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 pkg-config --cflags ens_dch)"
[ "${drapeaux[*]}" = -I/usr/include ] || echouer "pkg-config --cflags ens_dch: ${drapeaux[*]}"
libdir_paquet=$(PKG_CONFIG_PATH=$pc_paquet pkg-config --variable=libdir ens_dch)
[ "$libdir_paquet" = "$(dirname "${pc_paquet#"$racine"}")" ] || echouer "pkg-config --variable=libdir ens_dch: $libdir_paquet"
pc_options=(--define-variable=prefix="$racine/usr")
page_man "$racine/usr/share/man/man1/uens-comparer.1.gz"
env -u LD_LIBRARY_PATH "$racine/usr/bin/uens-comparer" --sessions 50 "${sans_limite[@]}" -- "$racine/usr/bin/uens" \
  >"$tmp/comparer" || echouer "uens-comparer from the package: $(cat "$tmp/comparer")"
consommer paquet "$racine/usr"
# The consumers' flags aside: the library in the package is what users get.
if [[ " ${cxxflags[*]} " != *-fsanitize=* ]]; then perime paquet "$racine/usr"; fi
echo "packages ${attendus[*]}: uens depends on $(dpkg-deb -f "$(deb uens)" Depends)"
