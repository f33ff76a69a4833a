#!/usr/bin/env bash
# Windows release check: makes the archive with scripts/windows-release.sh,
# checks that it holds exactly the expected files, that each DLL is the
# right image with the fifteen exports, and that each import library links:
# tests/windows/release_caller.c, built against the unpacked archive alone,
# once per DLL with MinGW (libtemprix.dll.a) and once in the MSVC manner
# (clang for the *-windows-msvc target, lld-link, temprix.lib), runs under
# Wine.  One 64-bit Wine prefix runs both kinds of program; it is kept in
# build/windows-release.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
work=$root/build/windows-release

fail() { echo "windows-release: $*" >&2; exit 1; }
tool() {  # the first of the names that is installed
  local name
  for name in "$@"; do command -v "$name" >/dev/null 2>&1 && { echo "$name"; return; }; done
  fail "none of $* is installed (.ci/packages.d/windows.txt)"
}
lld_link=$(tool lld-link lld-link-14)
clang=$(tool clang clang-14)
tool unzip wine wineserver >/dev/null

echo "-- archive"
archive=$(scripts/windows-release.sh | tail -n 1)
[ -f "$archive" ] || fail "no archive made"
name=$(basename "$archive" .zip)
version=$(sed -n 's/^project(temprix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$name" = "temprix-$version-windows" ] || fail "archive named $name"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; WINEPREFIX="$work/wineprefix" wineserver -k 2>/dev/null || true' EXIT

expected="README.txt
include/temprix.h
declarations/temprix.bas
declarations/temprix64.bas
declarations/Temprix.pas
declarations/Temprix.cs"
for arch in x64 x86; do
  for file in libtemprix.dll.a temprix.def temprix.dll temprix.lib; do
    expected+=$'\n'"$arch/$file"
  done
done
actual=$(unzip -Z1 "$archive" | sed "s|^$name/||" | LC_ALL=C sort)
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
  fail "the archive's files (+) differ from the expected ones (-)"
fi
unzip -q "$archive" -d "$tmp"
tree=$tmp/$name
cmp -s include/temprix.h "$tree/include/temprix.h" || fail "include/temprix.h is not the header"
grep -q "^TEMPRIX $version for Windows"$'\r'"$" "$tree/README.txt" ||
  fail "README.txt lacks its title line (with the version, CRLF line ends)"
# The declarations are the tested files of packaging/windows/, CRLF.
for file in temprix.bas temprix64.bas Temprix.pas Temprix.cs; do
  tr -d '\r' <"$tree/declarations/$file" | cmp -s - "packaging/windows/$file" ||
    fail "declarations/$file is not packaging/windows/$file"
  [ "$(grep -c $'\r$' "$tree/declarations/$file")" = "$(wc -l <"packaging/windows/$file")" ] ||
    fail "declarations/$file lacks CRLF line ends"
done

names=$(sed -n 's/^TEMPRIX_EXPORT(\([0-9]*\), *\([A-Za-z_]*\))$/\1 \2/p' tests/windows/exports.inc)
# arch, MinGW triple, objdump's file format, clang's MSVC target
for target in "x86 i686-w64-mingw32 pei-i386 i686-pc-windows-msvc" \
              "x64 x86_64-w64-mingw32 pei-x86-64 x86_64-pc-windows-msvc"; do
  read -r arch triple format msvc_target <<<"$target"
  dir=$tree/$arch
  echo "-- $arch: image and exports"
  # Whole outputs into grep, never a pipe into grep -q: under pipefail the
  # writer's SIGPIPE at an early match would read as a failure.
  header=$("$triple-objdump" -f "$dir/temprix.dll")
  grep -q "file format $format\$" <<<"$header" ||
    fail "$arch/temprix.dll is not $format"
  dump=$("$triple-objdump" -p "$dir/temprix.dll")
  exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
    sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([^[:space:]]*\)$/\1 \2/p' |
    while read -r index export; do echo "$((index + 1)) $export"; done | sort -n)
  [ "$exports" = "$names" ] || fail "$arch/temprix.dll exports: $exports"

  echo "-- $arch: a caller linked with libtemprix.dll.a (MinGW) and with temprix.lib (MSVC)"
  out=$tmp/callers-$arch
  mkdir -p "$out"
  cp "$dir/temprix.dll" "$out/"
  "$triple-gcc" -std=c99 -Wall -Wextra -Wpedantic -Wconversion -Werror \
    -I"$tree/include" tests/windows/release_caller.c "$dir/libtemprix.dll.a" \
    -o "$out/mingw_caller.exe"
  "$clang" --target="$msvc_target" -ffreestanding -O1 -Wall -Wextra -Werror \
    -DTEMPRIX_CALLER_NO_CRT -I"$tree/include" -c tests/windows/release_caller.c \
    -o "$out/msvc_caller.obj"
  # The system's kernel32 import library from MinGW: the program needs
  # ExitProcess only.  No MSVC run time, so no safe-SEH table from it.
  "$lld_link" /nologo /entry:caller_start /subsystem:console /nodefaultlib /safeseh:no \
    /out:"$out/msvc_caller.exe" "$out/msvc_caller.obj" "$dir/temprix.lib" \
    "/usr/$triple/lib/libkernel32.a" >/dev/null
  # Each program imports the DLL by name; the linker resolved every export.
  for program in mingw_caller msvc_caller; do
    imports=$("$triple-objdump" -p "$out/$program.exe")
    grep -q 'DLL Name: temprix.dll' <<<"$imports" ||
      fail "$arch $program does not import temprix.dll"
  done
done

echo "-- the callers under Wine"
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$WINEPREFIX/.temprix-ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wineboot failed"; }
  wineserver -w
  touch "$WINEPREFIX/.temprix-ready"
fi
for arch in x86 x64; do
  for program in mingw_caller msvc_caller; do
    code=0
    (cd "$tmp/callers-$arch" && wine "$program.exe") || code=$?
    [ "$code" -eq 0 ] || fail "$arch $program failed check $code"
    echo "$arch $program: passed"
  done
done
echo "-- windows release checks passed"
