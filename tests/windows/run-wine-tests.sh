#!/usr/bin/env bash
# Cross-builds temprix.dll and the Windows test programs with MinGW-w64,
# checks the DLL's export table and imports with objdump, and runs the
# programs under Wine in a fresh, throw-away prefix.  Run by CTest from the
# native build (test windows_dll_under_wine), or by hand.
#
# Exit codes: 0 passed; 1 failed; 77 skipped because the cross toolchain or
# Wine is not installed -- except with CI=true, where a missing tool fails.
#
# With --check-tools, only looks for the tools (exit 0, 77 or 1 as above).
#
# Environment: TEMPRIX_WINDOWS_BUILD_DIR, the cross build folder (default
# build/windows in the source tree; shared by every native build, one at a
# time).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${TEMPRIX_WINDOWS_BUILD_DIR:-$source_dir/build/windows}
triple=x86_64-w64-mingw32

missing=()
for tool in "$triple-g++" "$triple-windres" "$triple-objdump" wine wineserver; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Windows tests not run: ${missing[*]} not found."
  echo "Install the packages of .ci/packages.d/windows.txt to run them."
  if [ "${CI:-}" = true ]; then
    echo "CI=true: a missing tool is a failure here."
    exit 1
  fi
  exit 77
fi
[ "${1:-}" = --check-tools ] && exit 0

mkdir -p "$build_dir"
# One cross build at a time in the shared folder (the g++ and the clang
# builds may both run this test).
exec 9>"$build_dir/.lock"
flock 9

echo "== cross build in $build_dir"
cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

dll="$build_dir/src/temprix.dll"
tests_dir="$build_dir/tests/windows"
failed=0

echo "== export table of temprix.dll"
# objdump lists the name table as "[index] name", index = ordinal - base.
dump=$("$triple-objdump" -p "$dll")
base=$(sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\)$/\1/p' <<<"$dump")
actual=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
  sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([^[:space:]]*\)$/\1 \2/p' |
  while read -r index name; do echo "$((index + base)) $name"; done | sort -n)
entries=$(sed -n '/^Number in:/,/^Table Addresses/s/^[[:space:]]*Export Address Table[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' <<<"$dump")
expected=$(sed -n 's/^TEMPRIX_EXPORT(\([0-9]*\), *\([A-Za-z_]*\))$/\1 \2/p' \
  "$source_dir/tests/windows/exports.inc")
echo "$actual"
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the exports differ from tests/windows/exports.inc:"
  diff <(echo "$expected") <(echo "$actual") || true
  failed=1
fi
if [ "$((16#${entries:-0}))" -ne "$(wc -l <<<"$expected")" ]; then
  echo "FAIL: the export address table has $((16#${entries:-0})) entries"
  failed=1
fi

echo "== imports of temprix.dll"
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
echo "$imports" | tr '\n' ' '; echo
# System DLLs only: the GCC run time is linked in.
if grep -qiE 'libstdc|libgcc|libwinpthread' <<<"$imports"; then
  echo "FAIL: temprix.dll needs a MinGW run-time DLL"
  failed=1
fi

echo "== test programs under Wine"
prefix_root=$(mktemp -d)
cleanup() {
  WINEPREFIX="$prefix_root/prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix_root"
}
trap cleanup EXIT
export WINEPREFIX="$prefix_root/prefix" WINEDEBUG=-all
# No Mono or Gecko installers on the first start; nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The first start of a prefix (wineboot) takes some seconds; its chatter
# is shown only when it fails.
if ! wineboot -i >"$prefix_root/wineboot.log" 2>&1; then
  cat "$prefix_root/wineboot.log"
  echo "FAIL: Wine could not set up a prefix"
  exit 1
fi
for program in temprix_windows_loading temprix_windows_behaviour; do
  if ! (cd "$tests_dir" && wine "$program.exe"); then
    echo "FAIL: $program"
    failed=1
  fi
done

exit "$failed"
