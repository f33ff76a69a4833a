#!/usr/bin/env bash
# Packaging check: builds the library in build/packaging, installs it into a
# temporary prefix and moves that tree elsewhere (it must still work), then
# against the moved tree alone builds and runs a C99 program found with
# pkg-config (shared) and, found with find_package and linked static, a C++
# program and the same C99 program in a C-only project.
# Then makes the .deb with CPack, checks its file list and metadata, and
# builds both programs again against the package's unpacked files.  The
# shared library's exported symbols are compared with the list in the repo.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build/packaging
jobs=$(nproc)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "packaging: $*" >&2; exit 1; }
# grep -q for the end of a pipe: it reads all its input, so that the command
# before it never dies of a closed pipe (which pipefail would count).
has() { grep "$@" >/dev/null; }

echo "-- build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
manifest=$build/install-manifest-expected.txt
[ -s "$manifest" ] || fail "no $manifest"

# Every file of the manifest is in the tree at $1.
check_manifest() {
  local tree=$1 path
  while read -r path; do
    [ -e "$tree/$path" ] || fail "$tree lacks $path"
  done <"$manifest"
}

# Builds and runs the consumers against the tree at $1 (a prefix).
check_consumers() {
  local prefix=$1 out=$2 libdir_pc
  mkdir -p "$out"

  # (a) C99, pkg-config, shared.  PKG_CONFIG_LIBDIR replaces the default
  # search path, so only this tree's temprix.pc can be found.
  export PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig
  unset PKG_CONFIG_PATH
  [ "$(pkg-config --modversion temprix)" = 1.0.0 ] || fail "pkg-config version is not 1.0.0"
  libdir_pc=$(pkg-config --variable=libdir temprix)
  # shellcheck disable=SC2046  # the flags are meant to split
  gcc -std=c99 -pedantic -Wall -Wextra -Wconversion -Werror \
    $(pkg-config --cflags temprix) tests/consumers/c/main.c \
    -o "$out/c_consumer" $(pkg-config --libs temprix) -Wl,-rpath,"$libdir_pc"
  unset PKG_CONFIG_LIBDIR
  readelf -d "$out/c_consumer" | has 'NEEDED.*\[libtemprix\.so\.1\]' ||
    fail "the C consumer is not linked with libtemprix.so.1"
  ldd "$out/c_consumer" | grep 'libtemprix\.so\.1' | has -F "$(realpath "$prefix")/" ||
    fail "the C consumer does not load libtemprix.so.1 from $prefix"
  "$out/c_consumer"

  # (b) C++17, and (c) the same C99 program in a C-only project: both found
  # with find_package (no package registry, only this prefix), both linked
  # with the static library.
  local lang
  for lang in cxx c; do
    cmake -S "tests/consumers/$lang" -B "$out/$lang" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
      -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF >/dev/null
    grep -qF "temprix_DIR:PATH=$prefix/" "$out/$lang/CMakeCache.txt" ||
      fail "find_package(temprix) did not find the package in $prefix"
    cmake --build "$out/$lang" -j "$jobs" >/dev/null
    if readelf -d "$out/$lang/${lang}_consumer" | has 'NEEDED.*libtemprix'; then
      fail "the $lang consumer needs libtemprix.so, though it links the static library"
    fi
    "$out/$lang/${lang}_consumer"
  done
}

echo "-- install into a temporary prefix, then move it"
cmake --install "$build" --prefix "$tmp/stage" >/dev/null
mv "$tmp/stage" "$tmp/moved"
prefix=$tmp/moved
check_manifest "$prefix"
for path in "$root" "$tmp/stage"; do
  if grep -rlF "$path" "$prefix"; then
    fail "the installed files above name $path"
  fi
done
lib=$prefix/$libdir/libtemprix.so
[ "$(readlink "$lib")" = libtemprix.so.1 ] || fail "libtemprix.so does not link to libtemprix.so.1"
[ "$(readlink "$lib.1")" = libtemprix.so.1.0.0 ] || fail "libtemprix.so.1 does not link to libtemprix.so.1.0.0"
readelf -d "$lib.1.0.0" | has 'SONAME.*\[libtemprix\.so\.1\]' || fail "wrong SONAME"

# The man pages, installed gzip-compressed as Debian does, are found by
# man(1) in the tree: "man 3 temprix" and "man 1 temprix" show the pages.
# (MANPATH replaces man's search path, so only this tree is looked in.)
check_man_pages() {
  local mandir=$1/share/man section page
  for section in 1 3; do
    page=$mandir/man$section/temprix.$section.gz
    gzip -t "$page" || fail "$page is not a gzip file"
    [ "$(MANPATH=$mandir man -w "$section" temprix)" = "$page" ] ||
      fail "man -w $section temprix does not find $page"
    MANPATH=$mandir MANWIDTH=80 man "$section" temprix 2>"$tmp/man.err" >"$tmp/man.txt" ||
      { cat "$tmp/man.err" >&2; fail "man $section temprix failed"; }
    has "^TEMPRIX($section)" "$tmp/man.txt" || fail "man $section temprix shows no TEMPRIX($section) page"
  done
  # The C API page names every function the header declares.
  local name
  for name in $(sed -n 's/^TEMPRIX_API [^(]*[ *]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' include/temprix.h); do
    has -F "$name(" "$tmp/man.txt" || fail "man 3 temprix does not show $name"
  done
}

echo "-- man pages of the installed tree"
check_man_pages "$prefix"

echo "-- exported symbols of the installed library"
cmake -DNM=nm -DLIBRARY="$lib.1.0.0" -DEXPECTED=tests/abi/exported-symbols.txt \
  -P tests/abi/check_exported_symbols.cmake

echo "-- consumers against the installed tree"
check_consumers "$prefix" "$tmp/consumers-installed"

echo "-- Debian package"
(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null 2>"$tmp/cpack.err") ||
  { cat "$tmp/cpack.err" >&2; fail "cpack -G DEB failed"; }
debs=("$tmp"/deb/temprix_1.0.0_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no temprix_1.0.0_*.deb"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = temprix ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = 1.0.0 ] || fail "package version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
field Description | has 'Calendar routines' || fail "description is '$(field Description)'"
depends=$(field Depends | tr ',' '\n' | awk '{ print $1 }')
# libc6: all the library needs (nothing of the C++ run time; whether the
# linker still records libstdc++.so.6 in it depends on the driver, g++
# linking it as needed and clang++ always).  The tool brings libstdc++6,
# which dpkg-shlibdeps adds as it finds.
for dep in libc6; do
  grep -qxF "$dep" <<<"$depends" || fail "Depends '$(field Depends)' lacks $dep"
done
dpkg-deb -I "$deb" shlibs | has -x 'libtemprix 1 temprix (>= 1.0.0)' || fail "no shlibs entry"

# Every entry lies under /usr; every file of the manifest is there.
dpkg-deb -c "$deb" >"$tmp/deb-contents-long.txt"
listing=$tmp/deb-contents.txt
awk '{ print $6 }' "$tmp/deb-contents-long.txt" >"$listing"
if grep -vE '^\./(usr/.*)?$' "$listing"; then
  fail "the entries above lie outside /usr"
fi
while read -r path; do
  grep -qx "\./usr/$path" "$listing" || fail "the package lacks /usr/$path"
done <"$manifest"
# The package holds the very files that cmake --install put in the prefix.
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/installed-files.txt"
grep -v '/$' "$listing" | sed 's|^\./usr/||' | sort >"$tmp/deb-files.txt"
diff -u "$tmp/installed-files.txt" "$tmp/deb-files.txt" >&2 ||
  fail "the package's files (+) differ from the installed ones (-)"
grep -qF "usr/$libdir/libtemprix.so.1 -> libtemprix.so.1.0.0" "$tmp/deb-contents-long.txt" ||
  fail "the package lacks the SONAME link"

echo "-- consumers against the package's files"
dpkg-deb -x "$deb" "$tmp/root"
for path in "$root" "$tmp/stage"; do
  if grep -rlF "$path" "$tmp/root"; then
    fail "the packaged files above name $path"
  fi
done
if objdump -h "$tmp/root/usr/$libdir/libtemprix.a" | has '\.debug_'; then
  fail "the packaged libtemprix.a keeps its debug information"
fi
check_man_pages "$tmp/root/usr"
check_consumers "$tmp/root/usr" "$tmp/consumers-deb"

echo "-- packaging checks passed"
