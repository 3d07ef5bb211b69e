# Shared by the install and package tests: building and running the C and C++
# consumers against a tree that holds the library. Expects source, tmp, cxx,
# cxxflags, cc and cflags.

echouer() {
  echo "$*"
  exit 1
}

# A C program that links an instrumented C++ library needs the C++ parts of
# the sanitizer run-time.
liaison_c=()
if [[ " ${cflags[*]} " == *-fsanitize=* ]]; then liaison_c=(-fsanitize-link-c++-runtime); fi

# An instrumented program reserves more address space than the checker's
# limit allows.
sans_limite=()
if [[ " ${cxxflags[*]} " == *-fsanitize=*address* ]]; then sans_limite=(--memoire 0); fi

attendu_c=$'A[ 3 1 ]\nB\n7 card 48 [ 4 5 ]'
attendu_cxx=$'card 49 [ 3 60 ]\n[ 3 60 ] somme 1272'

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

# consommer NAME PREFIX: builds the C++ and the C consumers against the tree
# under PREFIX, through find_package and through pkg-config, into $tmp/NAME,
# and runs them. Leaves the C consumer built by pkg-config in $tmp/NAME/pkg_c.
consommer() {
  local dossier=$tmp/$1 pc libdir flags
  mkdir -p "$dossier"
  pc=$(dirname "$(find "$2" -name ens_dch.pc)")
  libdir=$(PKG_CONFIG_PATH="$pc" pkg-config --variable=libdir ens_dch)
  flags=$(PKG_CONFIG_PATH="$pc" pkg-config --cflags --libs ens_dch)

  cmake -S "$source/tests/installation" -B "$dossier/cmake" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="${cxxflags[*]}" -DCMAKE_PREFIX_PATH="$2" >/dev/null
  cmake --build "$dossier/cmake" >/dev/null
  verifier "$1: C++, find_package" "$attendu_cxx" "$dossier/cmake/principal"
  for norme in c++17 c++20; do
    # shellcheck disable=SC2086
    "$cxx" -std=$norme "${cxxflags[@]}" "$source/tests/installation/principal.cpp" -o "$dossier/pkg" $flags \
      -Wl,-rpath,"$libdir"
    verifier "$1: C++ ($norme), pkg-config" "$attendu_cxx" "$dossier/pkg"
  done

  cmake -S "$source/tests/installation/c" -B "$dossier/cmake_c" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_C_FLAGS="${cflags[*]} -Wall -Wextra -Wpedantic -Werror" -DCMAKE_EXE_LINKER_FLAGS="${liaison_c[*]}" \
    -DCMAKE_PREFIX_PATH="$2" >/dev/null
  cmake --build "$dossier/cmake_c" >/dev/null
  verifier "$1: C, find_package" "$attendu_c" "$dossier/cmake_c/principal" "7 4 5 -1"
  construire_c "$pc" "$dossier/pkg_c"
  verifier "$1: C, pkg-config" "$attendu_c" "$dossier/pkg_c" "7 4 5 -1"
}

# page_man FILE: the compressed manual page renders without a warning.
page_man() {
  local avertissements
  [ -f "$1" ] || echouer "no manual page: $1"
  avertissements=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || echouer "man failed on $1"
  [ -z "$avertissements" ] || echouer "$1: $avertissements"
}
