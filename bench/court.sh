#!/usr/bin/env bash
# Times uens (the optimised build) against the same program in plain C on
# short generated sessions, each program spawned afresh for every run:
#   bench/court.sh [COMMANDS ...]      default: 0 20 200
# PAIRS (default 300) sets how many alternated pairs each figure is the
# median of; UENS names the program to time in place of the bench build's,
# for instance the one that the Debian package holds. Both programs must
# write the same bytes.
set -euo pipefail
uens=${UENS:+$(realpath -- "$UENS")}
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target uens uens_generer uens_c uens_chronometrer >/dev/null
bench=build/bench/bench
uens_c=build/bench/tests/commun/uens_c
uens=${uens:-build/bench/uens/uens}
paires=${PAIRS:-300}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ $# -gt 0 ] || set -- 0 20 200

echo "| commands | uens (µs) | C (µs) | uens / C |"
echo "|---:|---:|---:|---:|"
for n in "$@"; do
  "$bench/uens_generer" 1 "$n" >"$tmp/in"
  "$uens" <"$tmp/in" >"$tmp/uens.out"
  "$uens_c" <"$tmp/in" >"$tmp/c.out"
  cmp -s "$tmp/uens.out" "$tmp/c.out" || { echo "the two programs differ on $n commands" >&2; exit 1; }
  read -r tu tc rapport < <("$bench/uens_chronometrer" "$paires" "$tmp/in" "$uens" "$uens_c")
  echo "| $n | $tu | $tc | $rapport |"
done
