# The start of the install, package and tarball tests, which take the same
# arguments, BUILD_DIR SOURCE_DIR CXX CXXFLAGS CC CFLAGS, and share the
# consumers' helpers: sets build, source, cxx, cxxflags, cc and cflags, and
# tmp, a temporary folder removed when the test ends.
set -euo pipefail
build=$1
source=$2
cxx=$3
cc=$5
read -r -a cxxflags <<<"${4:-}"
read -r -a cflags <<<"${6:-}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=consommer.sh
. "$source/tests/consommer.sh"
