#!/usr/bin/env bash
# Times uens on long sessions whose current set holds 500 to 4,000 nodes
# (uens_generer's grand sessions), its output through a pipe, against the
# transfer floor: as many bytes written through the same kind of pipe in
# blocks of 256 KiB, by uens_plancher; and uens writing to /dev/null, what
# its own work costs, against the same floor.
#   bench/grands_ensembles.sh [COMMANDS ...]      default: 100000
# ROUNDS (default 5) sets how many alternated rounds each figure is the
# median of; each round runs uens first, the next one the floor first, and
# the ratios are the medians of each round's. UENS names the program to
# time in place of the bench build's.
set -euo pipefail
uens=${UENS:+$(realpath -- "$UENS")}
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target uens uens_generer uens_plancher >/dev/null
uens=${uens:-build/bench/uens/uens}
bench=build/bench/bench
tours=${ROUNDS:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ $# -gt 0 ] || set -- 100000

# Prints the wall time, in nanoseconds, of a shell command.
duree() {
  local debut fin
  debut=$(date +%s%N)
  sh -c "$1"
  fin=$(date +%s%N)
  echo $((fin - debut))
}

# shellcheck source=bench/mediane.sh
source bench/mediane.sh

echo "| commands | output (MB) | uens (s) | floor (s) | uens / floor | uens to /dev/null (s) | /dev/null / floor |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for n in "$@"; do
  "$bench/uens_generer" 1 "$n" grand >"$tmp/in"
  octets=$(timeout 600 "$uens" <"$tmp/in" | wc -c)
  lui="timeout 600 $uens < $tmp/in | cat > /dev/null"
  seul="timeout 600 $uens < $tmp/in > /dev/null"
  plancher="timeout 600 $bench/uens_plancher $octets | cat > /dev/null"
  : >"$tmp/t"
  for ((i = 0; i < tours; i++)); do
    if ((i % 2 == 0)); then
      tu=$(duree "$lui")
      tp=$(duree "$plancher")
      ts=$(duree "$seul")
    else
      ts=$(duree "$seul")
      tp=$(duree "$plancher")
      tu=$(duree "$lui")
    fi
    echo "$tu $tp $ts" >>"$tmp/t"
  done
  tu=$(awk '{ print $1 }' "$tmp/t" | mediane)
  tp=$(awk '{ print $2 }' "$tmp/t" | mediane)
  ts=$(awk '{ print $3 }' "$tmp/t" | mediane)
  rapport=$(awk '{ print $1 / $2 }' "$tmp/t" | mediane)
  rapport_seul=$(awk '{ print $3 / $2 }' "$tmp/t" | mediane)
  awk -v n="$n" -v o="$octets" -v tu="$tu" -v tp="$tp" -v r="$rapport" -v ts="$ts" -v rs="$rapport_seul" 'BEGIN {
    printf "| %d | %.0f | %.3f | %.3f | %.2f | %.3f | %.2f |\n", n, o / 1e6, tu / 1e9, tp / 1e9, r, ts / 1e9, rs
  }'
done
