#!/usr/bin/env bash
# Builds everything the project builds (library, tool, tests, example,
# benchmark) in every build type a user or a packager picks, with the
# default options, and fails if any compiler warning or error shows:
# Release, Debug, MinSizeRel and RelWithDebInfo with g++ and with clang, and
# build type None with Debian's packaging flags (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all), with g++ and with clang.
#
#   scripts/build-types.sh            build all ten
#   scripts/build-types.sh --test     and run ctest in each (without the
#                                     Wine test, which cross-builds on its own)
#
# Warnings are not made errors here (the default): the log of each build is
# searched for them instead, so one run lists every configuration that warns.
# Builds go to build/types/<compiler>-<type>; about 20 s each with -j4.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
run_tests=0
# The defaults, as a user gets them.
unset TEMPRIX_WARNINGS_AS_ERRORS
[ "${1:-}" = --test ] && run_tests=1

failed=()
# build NAME CC CXX CMAKE-ARGS...: configures and builds build/types/NAME
# from scratch, with the flags of the environment (CFLAGS and so on).
build() {
  local name=$1 cc=$2 cxx=$3
  shift 3
  local dir=build/types/$name log=build/types/$name.log
  rm -rf "$dir"
  mkdir -p build/types
  local start=$SECONDS
  if ! { cmake -S . -B "$dir" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "$@" &&
         cmake --build "$dir" -j "$jobs"; } >"$log" 2>&1; then
    echo "FAILED   $name (see $log)"
    failed+=("$name")
    return
  fi
  # Compiler and linker diagnostics, and CMake's own warnings.
  if grep -E 'warning:|error:|CMake Warning' "$log" >/dev/null; then
    echo "WARNINGS $name (see $log):"
    grep -E 'warning:|error:|CMake Warning' "$log" | sort -u | head -5 | sed 's/^/    /'
    failed+=("$name")
    return
  fi
  if [ "$run_tests" = 1 ] &&
     ! ctest --test-dir "$dir" -j "$jobs" -E windows_dll_under_wine --no-tests=error >>"$log" 2>&1; then
    echo "TESTS FAILED $name (see $log)"
    failed+=("$name")
    return
  fi
  echo "ok       $name ($((SECONDS - start)) s)"
}

for compiler in gcc clang; do
  if [ "$compiler" = gcc ]; then cc=gcc cxx=g++; else cc=clang cxx=clang++; fi
  for type in Release Debug MinSizeRel RelWithDebInfo; do
    build "$compiler-$type" "$cc" "$cxx" -DCMAKE_BUILD_TYPE="$type"
  done
  # Debian's packaging build: build type None, all flags from dpkg-buildflags
  # (optimisation, hardening, _FORTIFY_SOURCE, relro and now).
  (
    failed=()
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
    CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS"
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
    export CFLAGS CXXFLAGS LDFLAGS
    build "$compiler-debian" "$cc" "$cxx" -DCMAKE_BUILD_TYPE=None
    [ ${#failed[@]} -eq 0 ]
  ) || failed+=("$compiler-debian")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "build types: ${#failed[@]} failed: ${failed[*]}"
  exit 1
fi
echo "build types: all passed without a warning"
