# Shared by the install, package and tarball tests: building and running the C and C++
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

# Options of every pkg-config call below: the package test points the
# packages' own prefix, /usr, at the folder where it unpacked them.
pc_options=()

# pc PKG_CONFIG_DIR ARGUMENT...: pkg-config on the tree's ens_dch.pc.
pc() {
  local dossier=$1
  shift
  PKG_CONFIG_PATH=$dossier pkg-config "${pc_options[@]}" "$@" ens_dch
}

# chemin_execution PKG_CONFIG_DIR: the run path that a program linked to the
# shared library needs to find it under this prefix, as the README says;
# nothing for the static library, which leaves nothing to find at run time.
chemin_execution() {
  local libdir
  libdir=$(pc "$1" --variable=libdir)
  if [ -e "$libdir/libens_dch.so" ]; then echo "-Wl,-rpath,$libdir"; fi
}

# sans_chemin_inutile NAME PROGRAM PKG_CONFIG_DIR: a program linked to the
# static library has no run path.
sans_chemin_inutile() {
  if [ -z "$(chemin_execution "$3")" ] && readelf -d "$2" | grep -q -E '\((RUNPATH|RPATH)\)'; then
    echouer "$1: a run path, with the static library"
  fi
}

# construire_c PKG_CONFIG_DIR OUTPUT: the C consumer, built as the README says.
construire_c() {
  # shellcheck disable=SC2046
  "$cc" -std=c11 -Wall -Wextra -Wpedantic -Werror "${cflags[@]}" "$source/tests/installation/c/principal.c" \
    -o "$2" $(pc "$1" --cflags --libs) $(chemin_execution "$1") "${liaison_c[@]}"
}

# consommer NAME PREFIX: builds the C++ and the C consumers against the tree
# under PREFIX, through find_package and through pkg-config, into $tmp/NAME,
# and runs them. Leaves the C consumer built by pkg-config in $tmp/NAME/pkg_c.
consommer() {
  local dossier=$tmp/$1 pc
  mkdir -p "$dossier"
  pc=$(dirname "$(find "$2" -name ens_dch.pc)")

  cmake -S "$source/tests/installation" -B "$dossier/cmake" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="${cxxflags[*]}" -DCMAKE_PREFIX_PATH="$2" >/dev/null
  cmake --build "$dossier/cmake" >/dev/null
  verifier "$1: C++, find_package" "$attendu_cxx" "$dossier/cmake/principal"
  for norme in c++17 c++20; do
    # shellcheck disable=SC2046
    "$cxx" -std=$norme "${cxxflags[@]}" "$source/tests/installation/principal.cpp" -o "$dossier/pkg" \
      $(pc "$pc" --cflags --libs) $(chemin_execution "$pc")
    verifier "$1: C++ ($norme), pkg-config" "$attendu_cxx" "$dossier/pkg"
    sans_chemin_inutile "$1: C++ ($norme), pkg-config" "$dossier/pkg" "$pc"
  done

  cmake -S "$source/tests/installation/c" -B "$dossier/cmake_c" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_C_FLAGS="${cflags[*]} -Wall -Wextra -Wpedantic -Werror" -DCMAKE_EXE_LINKER_FLAGS="${liaison_c[*]}" \
    -DCMAKE_PREFIX_PATH="$2" >/dev/null
  cmake --build "$dossier/cmake_c" >/dev/null
  verifier "$1: C, find_package" "$attendu_c" "$dossier/cmake_c/principal" "7 4 5 -1"
  construire_c "$pc" "$dossier/pkg_c"
  verifier "$1: C, pkg-config" "$attendu_c" "$dossier/pkg_c" "7 4 5 -1"
  sans_chemin_inutile "$1: C, pkg-config" "$dossier/pkg_c" "$pc"
}

# page_man FILE: the compressed manual page renders without a warning.
page_man() {
  local avertissements
  [ -f "$1" ] || echouer "no manual page: $1"
  avertissements=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null) || echouer "man failed on $1"
  [ -z "$avertissements" ] || echouer "$1: $avertissements"
}

# noms_publics HEADER: the functions and types that the header declares at
# file or namespace scope, one a line; the operators aside.
noms_publics() {
  {
    sed -n -E 's/^(ENS_DCH_RESULTAT )?[a-z_:]+[*&]? ([a-z_]+)\(.*/\2/p' "$1"
    sed -n -E 's/^(struct|class|enum class|typedef [a-z ]+\*?|using) ([a-z_]+)( .*|;)$/\2/p' "$1"
  } | LC_ALL=C sort -u
}

# pages_des_noms MANDIR HEADER: the library's page is in section 3ens, which
# man finds for every public name of the header through a link beside it,
# and for ens_dch with no section; none of its names takes a page of section
# 3 proper, which other packages may want.
pages_des_noms() {
  local nom trouve page entree=$1/man3/ens_dch.3ens.gz
  trouve=$(find "$1/man3" -name '*.3.gz')
  [ -z "$trouve" ] || echouer "pages of section 3: $trouve"
  for nom in $(noms_publics "$2"); do
    [ -L "$1/man3/$nom.3ens.gz" ] || echouer "no link $1/man3/$nom.3ens.gz"
    trouve=$(man -M "$1" -w 3ens "$nom" 2>&1) || echouer "man 3ens $nom: $trouve"
    [ "$trouve" = "$entree" ] || echouer "man 3ens $nom finds $trouve"
  done
  trouve=$(man -M "$1" -w ens_dch 2>&1) || echouer "man ens_dch: $trouve"
  [ "$trouve" = "$entree" ] || echouer "man ens_dch finds $trouve"
  page=$(MANWIDTH=80 man -M "$1" 3ens diff 2>&1) || echouer "man 3ens diff: $page"
  [[ $page == "ENS_DCH(3ens) "* ]] || echouer "man 3ens diff shows ${page%%$'\n'*}"
}
