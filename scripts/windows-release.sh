#!/usr/bin/env bash
# Makes the Windows release archive: cross-builds the 32-bit and the 64-bit
# temprix.dll (Release, no tests) and packs, under temprix-VERSION-windows/,
#   README.txt  include/temprix.h
#   declarations/: temprix.bas (VB6, VBA 32-bit), temprix64.bas (VBA 7
#                  64-bit), Temprix.pas (Delphi, Free Pascal), Temprix.cs (C#)
#   x86/ and x64/: temprix.dll, libtemprix.dll.a (MinGW import library),
#                  temprix.lib (MSVC import library), temprix.def
# into build/windows-release/temprix-VERSION-windows.zip (or the folder given
# as the first argument).  The .lib is made from the .def by llvm-dlltool, in
# the short import format of MSVC's own lib.exe.  Files carry the time of the
# last commit, so the same sources give the same archive.
# Needs: the two MinGW-w64 toolchains, llvm-dlltool, zip (.ci/packages.d/).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out_dir=${1:-$root/build/windows-release}
work=$root/build/windows-release
version=$(sed -n 's/^project(temprix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "windows-release: no version in CMakeLists.txt" >&2; exit 1; }
name=temprix-$version-windows

dlltool=$(command -v llvm-dlltool || command -v llvm-dlltool-14 || true)
for tool in i686-w64-mingw32-g++ x86_64-w64-mingw32-g++ zip "$dlltool"; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "windows-release: ${tool:-llvm-dlltool} not found" >&2; exit 1; }
done

stage=$work/stage/$name
rm -rf "$work/stage"
mkdir -p "$stage/include" "$out_dir"

# arch folder, toolchain, .def, llvm-dlltool machine
for target in "x86 mingw-w64-i686.cmake temprix-x86.def i386" \
              "x64 mingw-w64-x86_64.cmake temprix.def i386:x86-64"; do
  read -r arch toolchain def machine <<<"$target"
  build=$work/build-$arch
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DTEMPRIX_BUILD_TESTS=OFF -DTEMPRIX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target temprix >/dev/null
  mkdir -p "$stage/$arch"
  cp "$build/src/temprix.dll" "$build/src/libtemprix.dll.a" "$stage/$arch/"
  cp "src/frame/$def" "$stage/$arch/temprix.def"
  # -k: the x86 names are exported without their "@n" (no effect on x64).
  "$dlltool" -m "$machine" -k -d "src/frame/$def" -D temprix.dll -l "$stage/$arch/temprix.lib"
done
cp include/temprix.h "$stage/include/"
# Windows line ends for the text a Windows user opens.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
# The declarations for other languages, CRLF too (VB6 imports a .bas
# module only with CRLF line ends).
mkdir -p "$stage/declarations"
for file in temprix.bas temprix64.bas Temprix.pas Temprix.cs; do
  sed -e 's/$/\r/' "packaging/windows/$file" >"$stage/declarations/$file"
done

stamp=$(git log -1 --format=%ct 2>/dev/null || echo 0)
find "$work/stage" -exec touch -h -d "@$stamp" {} +
archive=$out_dir/$name.zip
rm -f "$archive"
(cd "$work/stage" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -X -q -D "$archive" -@)
echo "$archive"
