#!/usr/bin/env bash
# Times uens-comparer (the optimised build) on the same program in C, built
# as a student builds it, and on uens itself; then on a class of ELEVES
# (default 30) copies of the C program at the first SESSIONS each, beside
# the floor that only starts each program on each session and reads its
# output, on as many processors:
#   bench/comparer.sh [SESSIONS ...]      default: 1000
# ROUNDS (default 5) sets how many runs each figure is the median of. Every
# run must find no difference.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target uens uens-comparer uens_plancher_classe >/dev/null
comparer=build/bench/comparer/uens-comparer
tours=${ROUNDS:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ $# -gt 0 ] || set -- 1000
cc -std=c11 -o "$tmp/tp" tests/commun/uens_c.c

# shellcheck source=bench/mediane.sh
source bench/mediane.sh

# Prints the wall time in milliseconds, the processor time in seconds and the
# peak memory in KiB of one run, n/a for the last two without time(1).
mesurer() {
  local debut fin
  debut=$(date +%s%N)
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%U %S %M' -o "$tmp/time" "$@" >"$tmp/sortie" || { cat "$tmp/sortie" >&2; exit 1; }
  else
    "$@" >"$tmp/sortie" || { cat "$tmp/sortie" >&2; exit 1; }
    echo 'n/a n/a n/a' >"$tmp/time"
  fi
  fin=$(date +%s%N)
  # ACCORD: what the output must hold; - for none, as the floor writes nothing.
  if [ "${ACCORD:-}" != - ]; then
    grep -q "${ACCORD:-^Aucune difference en }" "$tmp/sortie" || { cat "$tmp/sortie" >&2; exit 1; }
  fi
  read -r u s m <"$tmp/time"
  if [ "$u" = n/a ]; then echo "$(((fin - debut) / 1000000)) n/a n/a"; return; fi
  awk -v w="$(((fin - debut) / 1000000))" -v u="$u" -v s="$s" -v m="$m" 'BEGIN { print w, u + s, m }'
}

echo "| program | sessions | wall (s) | sessions/s | processor (s) | peak RSS (KiB) |"
echo "|---|---:|---:|---:|---:|---:|"
for n in "$@"; do
  for programme in "$tmp/tp" build/bench/uens/uens; do
    : >"$tmp/t"
    for ((i = 0; i < tours; i++)); do mesurer "$comparer" --sessions "$n" -- "$programme" >>"$tmp/t"; done
    w=$(awk '{ print $1 }' "$tmp/t" | mediane)
    p=$(awk '{ print $2 }' "$tmp/t" | mediane)
    m=$(awk '{ print $3 }' "$tmp/t" | mediane)
    nom=uens
    [ "$programme" = "$tmp/tp" ] && nom="C, cc -std=c11"
    awk -v nom="$nom" -v n="$n" -v w="$w" -v p="$p" -v m="$m" 'BEGIN {
      printf "| %s | %d | %.2f | %.0f | %s | %s |\n", nom, n, w / 1000, n / (w / 1000), p, m
    }'
  done
done

# The class: ready programs, so that both sides start the same files.
eleves=${ELEVES:-30}
mkdir "$tmp/classe"
for ((i = 1; i <= eleves; i++)); do cp "$tmp/tp" "$tmp/classe/eleve$i"; done
n=$1
jobs=$(nproc)
echo
echo "| class of $eleves, $n sessions each | wall (s) | processor (s) |"
echo "|---|---:|---:|"
: >"$tmp/c"
: >"$tmp/p"
for ((i = 0; i < tours; i++)); do
  ACCORD="^$eleves sur $eleves identiques" mesurer "$comparer" --sessions "$n" --classe "$tmp/classe" >>"$tmp/c"
  ACCORD=- mesurer build/bench/bench/uens_plancher_classe "$n" 1 "$jobs" "$tmp"/classe/* >>"$tmp/p"
done
wc=$(awk '{ print $1 }' "$tmp/c" | mediane)
pc=$(awk '{ print $2 }' "$tmp/c" | mediane)
wp=$(awk '{ print $1 }' "$tmp/p" | mediane)
pp=$(awk '{ print $2 }' "$tmp/p" | mediane)
awk -v w="$wc" -v p="$pc" 'BEGIN { printf "| uens-comparer --classe | %.2f | %s |\n", w / 1000, p }'
awk -v w="$wp" -v p="$pp" 'BEGIN { printf "| floor: start and read only | %.2f | %s |\n", w / 1000, p }'
awk -v c="$wc" -v p="$wp" 'BEGIN { printf "\nratio to the floor: x%.2f\n", c / p }'
