#!/usr/bin/env bash
# Times the library of the working tree against the library of an earlier
# commit, on the two-ring operations (bench/paire.cpp, the same source
# linked with each), the two programs run alternately:
#   bench/avant_apres.sh COMMIT
# ROUNDS (default 11) sets how many alternated rounds each figure is the
# median of; each round runs the new build first, the next one the old build
# first. Prints, for each case, the medians of both times and the median of
# the per-round ratios new / old; then the same for unio, inter and diff
# together at 65,536 values.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: bench/avant_apres.sh COMMIT" >&2; exit 2; }
cd "$(dirname "$0")/.."
ancien=$(git rev-parse --verify "$1^{commit}")
tours=${ROUNDS:-11}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Both libraries built as the bench preset builds them: optimised, static.
cmake --preset bench >/dev/null
cmake --build --preset bench --target ens_dch >/dev/null
mkdir "$tmp/ancien"
git archive "$ancien" | tar -x -C "$tmp/ancien"
cmake -S "$tmp/ancien" -B "$tmp/ancien/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$tmp/ancien/build" --target ens_dch >/dev/null

# The program, compiled alike for both.
compiler() { g++ -std=c++20 -O3 -DNDEBUG -I "$1/ens_dch/include" bench/paire.cpp "$2/ens_dch/libens_dch.a" -o "$3"; }
compiler . build/bench "$tmp/nouveau"
compiler "$tmp/ancien" "$tmp/ancien/build" "$tmp/vieux"

# shellcheck source=bench/mediane.sh
source bench/mediane.sh

for ((i = 0; i < tours; i++)); do
  if ((i % 2 == 0)); then
    "$tmp/nouveau" >"$tmp/n$i"
    "$tmp/vieux" >"$tmp/v$i"
  else
    "$tmp/vieux" >"$tmp/v$i"
    "$tmp/nouveau" >"$tmp/n$i"
  fi
  paste "$tmp/n$i" "$tmp/v$i" >>"$tmp/paires"
done

echo "| case | new (ns) | old (ns) | new / old |"
echo "|---|---:|---:|---:|"
while read -r cas; do
  grep "^$cas " "$tmp/paires" >"$tmp/cas"
  tn=$(awk '{ print $2 }' "$tmp/cas" | mediane)
  tv=$(awk '{ print $4 }' "$tmp/cas" | mediane)
  r=$(awk '{ print $2 / $4 }' "$tmp/cas" | mediane)
  awk -v c="$cas" -v tn="$tn" -v tv="$tv" -v r="$r" 'BEGIN { printf "| %s | %.0f | %.0f | %.2f |\n", c, tn, tv, r }'
done < <(awk '{ print $1 }' "$tmp/n0")
# Each round's three operations at 65,536 values, their times summed.
for ((i = 0; i < tours; i++)); do
  grep -E '^(unio|inter|diff)/65536 ' <(paste "$tmp/n$i" "$tmp/v$i") | awk '{ n += $2; v += $4 } END { print n / v }'
done | mediane | awk '{ printf "| unio + inter + diff/65536 | | | %.2f |\n", $1 }'
