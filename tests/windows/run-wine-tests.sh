#!/usr/bin/env bash
# Cross-builds temprix.dll and the Windows test programs with MinGW-w64 for
# one target, checks the DLL's export table, image type and imports with
# objdump, and runs the programs under Wine.  Run by CTest from the native
# build (tests windows_dll_under_wine and windows_x86_dll_under_wine), or by
# hand:
#   run-wine-tests.sh [--check-tools] [x64|x86]     (default x64)
#
# Exit codes: 0 passed; 1 failed; 77 skipped because the cross toolchain or
# Wine is not installed -- except with CI=true, where a missing tool fails.
# With --check-tools, only looks for the tools (exit 0, 77 or 1 as above).
#
# Environment: TEMPRIX_WINDOWS_BUILD_DIR (x64, default build/windows in the
# source tree) and TEMPRIX_WINDOWS_X86_BUILD_DIR (x86, default
# build/windows-x86), the cross build folders, each shared by every native
# build, one run at a time.  Each holds its Wine prefix, made on the first
# run and kept (wineprefix/).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

check_only=false
arch=x64
for arg in "$@"; do
  case $arg in
    --check-tools) check_only=true ;;
    x64|x86) arch=$arg ;;
    *) echo "usage: $0 [--check-tools] [x64|x86]" >&2; exit 1 ;;
  esac
done

# Per target: the compilers, the image type objdump reports, and the Wine
# prefix.  Debian 12's wine 8.0 runs 32-bit programs with its 32-bit loader
# (package wine32, /usr/lib/wine/wine) in either kind of prefix; a 32-bit-only
# prefix (WINEARCH=win32) sets up in about half the time of a 64-bit one.
if [ "$arch" = x64 ]; then
  triple=x86_64-w64-mingw32
  toolchain=mingw-w64-x86_64.cmake
  build_dir=${TEMPRIX_WINDOWS_BUILD_DIR:-$source_dir/build/windows}
  image='(PE32+)'
  wine_arch=win64
  wine_loader=/usr/lib/wine/wine64
  wine_package=wine64
else
  triple=i686-w64-mingw32
  toolchain=mingw-w64-i686.cmake
  build_dir=${TEMPRIX_WINDOWS_X86_BUILD_DIR:-$source_dir/build/windows-x86}
  image='(PE32)'
  wine_arch=win32
  wine_loader=/usr/lib/wine/wine
  wine_package=wine32
fi

missing=()
for tool in "$triple-g++" "$triple-windres" "$triple-objdump" "$triple-dlltool" wine wineserver; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
# Debian's wine script picks the loader; without it the target cannot run.
if command -v wine >/dev/null 2>&1 && [ -d /usr/lib/wine ] && [ ! -x "$wine_loader" ]; then
  missing+=("$wine_loader (package $wine_package)")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Windows $arch tests not run: ${missing[*]} not found."
  echo "Install the packages of .ci/packages.d/windows.txt to run them."
  if [ "${CI:-}" = true ]; then
    echo "CI=true: a missing tool is a failure here."
    exit 1
  fi
  exit 77
fi
$check_only && exit 0

mkdir -p "$build_dir"
# One run at a time in the shared folder (the g++ and the clang builds may
# both run this test).
exec 9>"$build_dir/.lock"
flock 9

echo "== $arch cross build in $build_dir"
cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_BUILD_TESTS=ON >/dev/null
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

echo "== image type and imports of temprix.dll"
magic=$(sed -n 's/^Magic[[:space:]]*//p' <<<"$dump")
echo "$magic"
if [[ "$magic" != *"$image"* ]]; then
  echo "FAIL: temprix.dll is not a $image image"
  failed=1
fi
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
echo "$imports" | tr '\n' ' '; echo
# System DLLs only: the GCC run time is linked in.
if grep -qiE 'libstdc|libgcc|libwinpthread' <<<"$imports"; then
  echo "FAIL: temprix.dll needs a MinGW run-time DLL"
  failed=1
fi

echo "== test programs under Wine ($wine_arch prefix)"
export WINEPREFIX="$build_dir/wineprefix" WINEARCH=$wine_arch WINEDEBUG=-all
# No Mono or Gecko installers on the first start; nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first start of a prefix (wineboot) takes some seconds; later runs reuse
# it.  The stamp is written only once the prefix is complete, so a prefix
# left half made by an interrupted run is made again.  Its chatter is shown
# only when it fails.
if [ ! -e "$WINEPREFIX/.temprix-ready" ]; then
  rm -rf "$WINEPREFIX"
  if ! wineboot -i >"$build_dir/wineboot.log" 2>&1; then
    cat "$build_dir/wineboot.log"
    echo "FAIL: Wine could not set up a prefix"
    exit 1
  fi
  wineserver -w
  touch "$WINEPREFIX/.temprix-ready"
fi
for program in temprix_windows_loading temprix_windows_behaviour \
               temprix_windows_calling_convention; do
  if ! (cd "$tests_dir" && wine "$program.exe"); then
    echo "FAIL: $program"
    failed=1
  fi
done

exit "$failed"
