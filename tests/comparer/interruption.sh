#!/usr/bin/env bash
# Ends the checker by SIGTERM while its children wait: it must kill and
# reap every one of them, then end by the same signal.
#   interruption.sh UENS_COMPARER
set -euo pipefail
comparer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A student's program that says who it is, then waits.
printf '#!/bin/sh\necho $$ >> "%s/pids"\nexec sleep 60\n' "$tmp" >"$tmp/endormi"
chmod +x "$tmp/endormi"

"$comparer" --delai 30 -- "$tmp/endormi" >"$tmp/sortie" </dev/null &
pid=$!
for _ in $(seq 200); do
  [ -s "$tmp/pids" ] && break
  sleep 0.05
done
[ -s "$tmp/pids" ] || { echo "no child started"; exit 1; }
sleep 0.3
kill -TERM "$pid"
statut=0
wait "$pid" || statut=$?
[ "$statut" -eq 143 ] || { echo "exit status $statut, not 143 (SIGTERM)"; exit 1; }
while read -r enfant; do
  if kill -0 "$enfant" 2>/dev/null; then
    echo "child $enfant still runs"
    exit 1
  fi
done <"$tmp/pids"
echo "$(wc -l <"$tmp/pids") children stopped"
