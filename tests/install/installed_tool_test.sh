#!/usr/bin/env bash
# The installed tool starts from any prefix: installs the build into a
# temporary prefix, moves the tree elsewhere, and runs bin/temprix from it
# with an empty environment (no LD_LIBRARY_PATH, no PATH), so that only the
# tool's own RUNPATH can lead the loader to the installed libtemprix.so.1.
# usage: installed_tool_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "installed tool: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/stage" >/dev/null
mv "$tmp/stage" "$tmp/moved"
tool=$tmp/moved/bin/temprix
[ -x "$tool" ] || fail "no bin/temprix in the installed tree"

got=$(env -i "$tool" --no-locale tojul 12/25/93 2>&1) || fail "bin/temprix did not start: $got"
[ "$got" = 150186 ] || fail "bin/temprix tojul 12/25/93 printed '$got', not 150186"

# The library it loaded is the installed one, not the build tree's.
if command -v ldd >/dev/null; then
  loaded=$(env -i ldd "$tool" | sed -n 's/.*libtemprix\.so\.1 => \([^ ]*\).*/\1/p')
  case $loaded in
    "$tmp"/moved/*) ;;
    *) fail "bin/temprix loads libtemprix.so.1 from '$loaded', not from the installed tree" ;;
  esac
fi
echo "installed tool: starts from a moved prefix with an empty environment"
