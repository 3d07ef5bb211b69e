#!/usr/bin/env bash
# Ends the checker by a signal while its children wait: by TERM it must
# kill and reap every one of them, then end by the same signal; by KILL,
# which it cannot catch, its children must die with it.
#   interruption.sh UENS_COMPARER [TERM|KILL]
set -euo pipefail
comparer=$1
signal=${2:-TERM}
attendu=$((128 + $(kill -l "$signal")))
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A student's program that says who it is, then waits. It may be the first
# process of a namespace of its own, where $$ is 1: /proc, mounted outside,
# gives the number that this script sees.
printf '#!/bin/sh\nread -r pid _ </proc/self/stat\necho "$pid" >> "%s/pids"\nexec sleep 60\n' "$tmp" >"$tmp/endormi"
chmod +x "$tmp/endormi"

# Killed outright, the checker cannot remove its sessions' folders: they go with this script's.
TMPDIR="$tmp" "$comparer" --delai 30 -- "$tmp/endormi" >"$tmp/sortie" </dev/null &
pid=$!
for _ in $(seq 200); do
  [ -s "$tmp/pids" ] && break
  sleep 0.05
done
[ -s "$tmp/pids" ] || { echo "no child started"; exit 1; }
sleep 0.3
kill -"$signal" "$pid"
statut=0
wait "$pid" || statut=$?
[ "$statut" -eq "$attendu" ] || { echo "exit status $statut, not $attendu (SIG$signal)"; exit 1; }
# A child that outlives a killed checker goes to init, which may take a moment to reap it.
while read -r enfant; do
  for _ in $(seq 40); do
    kill -0 "$enfant" 2>/dev/null || continue 2
    sleep 0.05
  done
  echo "child $enfant still runs"
  exit 1
done <"$tmp/pids"
echo "$(wc -l <"$tmp/pids") children stopped"
