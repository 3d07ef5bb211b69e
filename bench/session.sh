#!/usr/bin/env bash
# Times uens on long generated sessions, its output through a pipe, against
# cat passing the same output bytes through the same kind of pipe.
#   bench/session.sh [COMMANDS ...]      default: 2000 20000 200000
# REPETITIONS (default 5) sets how many runs each wall time is the best of.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench --target uens uens_generer >/dev/null
uens=build/bench/uens/uens
generer=build/bench/bench/uens_generer
repetitions=${REPETITIONS:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ $# -gt 0 ] || set -- 2000 20000 200000

# Prints the best wall time, in nanoseconds, of a shell command.
meilleur() {
  local best='' debut fin
  for ((i = 0; i < repetitions; i++)); do
    debut=$(date +%s%N)
    sh -c "$1"
    fin=$(date +%s%N)
    if [ -z "$best" ] || [ $((fin - debut)) -lt "$best" ]; then best=$((fin - debut)); fi
  done
  echo "$best"
}

echo "| commands | wall (s) | commands/s | output MB/s | peak RSS (KiB) | writes/command | cat (s) | wall / cat |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|"
for n in "$@"; do
  "$generer" 1 "$n" >"$tmp/in"
  "$uens" <"$tmp/in" >"$tmp/out"
  octets=$(stat -c %s "$tmp/out")
  t=$(meilleur "$uens < $tmp/in | cat > /dev/null")
  tc=$(meilleur "cat $tmp/out | cat > /dev/null")
  rss=n/a
  if [ -x /usr/bin/time ]; then rss=$( { /usr/bin/time -f %M "$uens" <"$tmp/in" | cat >/dev/null; } 2>&1); fi
  ecritures=n/a
  if command -v strace >/dev/null && strace -e trace=write -o "$tmp/trace" "$uens" <"$tmp/in" | cat >/dev/null; then
    ecritures=$(awk -v n="$n" '/^write\(/ { w++ } END { printf "%.5f", w / n }' "$tmp/trace")
  fi
  awk -v n="$n" -v t="$t" -v tc="$tc" -v o="$octets" -v rss="$rss" -v w="$ecritures" 'BEGIN {
    printf "| %d | %.3f | %.0f | %.0f | %s | %s | %.3f | %.2f |\n", n, t / 1e9, n / (t / 1e9), o / 1e6 / (t / 1e9), rss, w, tc / 1e9, t / tc
  }'
done
