#!/usr/bin/env bash
# What uens(1) and the README say of scripts with CR LF line ends: the CR is
# the character discarded after a choice, the LF a choice that takes the next
# line's first character, so the k of the second line is lost; converted with
# tr -d '\r', the same script runs every command.
#   fins_de_ligne.sh PROGRAM
set -euo pipefail
script=$'i\r\nk\r\nq\r\n'
perdu=$(printf '%s' "$script" | "$1")
converti=$(printf '%s' "$script" | tr -d '\r' | "$1")
ecrans() { grep -c '^ TESTS DES ENSEMBLES$' <<<"$1"; }
if grep -q '^Cardinalite' <<<"$perdu"; then echo "CR LF: k was carried out"; exit 1; fi
[ "$(ecrans "$perdu")" -eq 4 ] || { echo "CR LF: $(ecrans "$perdu") screens, not 4"; exit 1; }
grep -q '^Cardinalite : 50$' <<<"$converti" || { echo "converted: k was not carried out"; exit 1; }
[ "$(ecrans "$converti")" -eq 3 ] || { echo "converted: $(ecrans "$converti") screens, not 3"; exit 1; }
echo "CR LF script: k lost, as documented; converted: every command run"
