# Shared by the install and package tests: building and running the C
# consumer against a tree that holds the library. Expects cc and cflags.

echouer() {
  echo "$*"
  exit 1
}

# A C program that links an instrumented C++ library needs the C++ parts of
# the sanitizer run-time.
liaison_c=()
if [[ " ${cflags[*]} " == *-fsanitize=* ]]; then liaison_c=(-fsanitize-link-c++-runtime); fi

attendu_c=$'A[ 3 1 ]\nB\n7 card 48 [ 4 5 ]'

# verifier NAME EXPECTED PROGRAM [INPUT]
verifier() {
  local obtenu
  obtenu=$("$3" <<<"${4:-}") || echouer "$1: exit status $?"
  [ "$obtenu" = "$2" ] || echouer "$1: got '$obtenu'"
}

# construire_c PKG_CONFIG_DIR OUTPUT: the C consumer, built as the README says.
construire_c() {
  local flags
  flags=$(PKG_CONFIG_PATH="$1" pkg-config --cflags --libs ens_dch)
  # shellcheck disable=SC2086
  "$cc" -std=c11 -Wall -Wextra -Wpedantic -Werror "${cflags[@]}" "$source/tests/installation/c/principal.c" \
    -o "$2" $flags -Wl,-rpath,"$(PKG_CONFIG_PATH="$1" pkg-config --variable=libdir ens_dch)" "${liaison_c[@]}"
}
