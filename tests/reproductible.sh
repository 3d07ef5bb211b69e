#!/usr/bin/env bash
# Builds the Debian packages and the tarball twice from the same sources, in
# two build folders of different names, a few seconds apart, and checks that
# every file made is the same byte for byte. When one differs, says where:
# the ar members and the tar listings that differ, then the files.
#   reproductible.sh SOURCE_DIR
set -euo pipefail
source=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The date under test is the one that the build takes from the sources.
unset SOURCE_DATE_EPOCH

echouer() {
  echo "$*"
  exit 1
}

# fabriquer FOLDER PRESET: configures, builds and packages PRESET in FOLDER,
# the packages in FOLDER/paquets; says what failed, if anything did.
fabriquer() {
  local journal=$1/journal
  mkdir -p "$1"
  if ! (cd "$source" && cmake --preset "$2" -B "$1/build" -DBUILD_TESTING=OFF --no-warn-unused-cli &&
    cmake --build "$1/build" -j "$(nproc)" &&
    cpack -B "$1/paquets" --config "$1/build/CPackConfig.cmake") >"$journal" 2>&1; then
    cat "$journal"
    echouer "building $2 in $1 failed"
  fi
}

# faits FOLDER: the packages made in FOLDER, one a line.
faits() { find "$1/paquets" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.tar.gz' \) -printf '%f\n' | LC_ALL=C sort; }

# ecarts_tar A B: the entries of two tarballs whose listing or contents differ.
ecarts_tar() {
  local d=$tmp/ecarts
  echo "entries, then the files whose contents differ:"
  diff <(tar -tv --full-time --numeric-owner -f "$1") <(tar -tv --full-time --numeric-owner -f "$2") || true
  rm -rf "$d" && mkdir -p "$d/1" "$d/2"
  tar -xf "$1" -C "$d/1" && tar -xf "$2" -C "$d/2"
  diff -r -q --no-dereference "$d/1" "$d/2" | sed "s|$d/[12]/||g" || true
}

# ecarts_deb A B: the ar members of two packages that differ, and in each
# that is a tarball, the entries that differ.
ecarts_deb() {
  local d=$tmp/membres membre
  echo "ar members:"
  diff <(ar tv "$1") <(ar tv "$2") || true
  rm -rf "$d" && mkdir -p "$d/1" "$d/2"
  (cd "$d/1" && ar x "$1") && (cd "$d/2" && ar x "$2")
  for membre in $(ar t "$1"); do
    cmp -s "$d/1/$membre" "$d/2/$membre" && continue
    echo "member $membre differs"
    if [[ $membre == *.tar* ]]; then ecarts_tar "$d/1/$membre" "$d/2/$membre"; fi
  done
}

for preset in package archive; do
  fabriquer "$tmp/premier/$preset" "$preset"
  sleep 2
  fabriquer "$tmp/second_dossier/$preset" "$preset"
  [ -n "$(faits "$tmp/premier/$preset")" ] || echouer "$preset: no package made"
  [ "$(faits "$tmp/premier/$preset")" = "$(faits "$tmp/second_dossier/$preset")" ] || echouer "$preset: other packages"
  for f in $(faits "$tmp/premier/$preset"); do
    a=$tmp/premier/$preset/paquets/$f
    b=$tmp/second_dossier/$preset/paquets/$f
    cmp -s "$a" "$b" && continue
    echo "$f differs between the two builds:"
    case $f in
      *.deb) ecarts_deb "$a" "$b" ;;
      *) ecarts_tar "$a" "$b" ;;
    esac
    exit 1
  done
  echo "$preset: $(faits "$tmp/premier/$preset" | tr '\n' ' ')the same in both builds"
done
