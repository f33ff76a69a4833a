#!/usr/bin/env bash
# Builds and runs every test: the library and its tests with g++ and with
# clang, warnings made errors, in the default build type (RelWithDebInfo)
# and in Release, then each extra stage in scripts/check.d/ in name order
# (sanitizers, fuzzing, packaging, Windows, benchmarks...).
# Exits non-zero as soon as anything fails.
#
# The Release builds run ctest too: the optimiser at -O3 is where a false
# warning or a miscompiled path shows, and the native tests take seconds.
# Only the first build runs the Wine tests: they cross-build the DLLs with
# MinGW whatever the native compiler and build type, so the others would
# only repeat that run.  Each stage's time is printed after it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Warnings are errors in every build configured below and in the stages
# (read by CMakeLists.txt as the option's default).
export TEMPRIX_WARNINGS_AS_ERRORS=ON
started=$SECONDS

for compiler in gcc clang; do
  if [ "$compiler" = gcc ]; then cc=gcc cxx=g++; else cc=clang cxx=clang++; fi
  for type in RelWithDebInfo Release; do
    if [ "$type" = RelWithDebInfo ]; then dir=build/check-$compiler; else
      dir=build/check-$compiler-release; fi
    skip=()
    [ "$compiler-$type" = gcc-RelWithDebInfo ] || skip=(-E 'windows_.*dll_under_wine')
    echo "== build and test with $cxx, $type"
    cmake -S . -B "$dir" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_BUILD_TYPE="$type" -DTEMPRIX_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build "$dir" -j "$jobs"
    # --no-tests=error: a configure that lost the tests (no GoogleTest)
    # must not pass as a green run.
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --no-tests=error "${skip[@]}"
    echo "-- $cxx, $type: $((SECONDS - started)) s"; started=$SECONDS
  done
done

for stage in scripts/check.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage" .sh)"
  bash "$stage"
  echo "-- $(basename "$stage" .sh): $((SECONDS - started)) s"; started=$SECONDS
done
echo "== all checks passed in $SECONDS s"
