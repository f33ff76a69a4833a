#!/usr/bin/env bash
# Builds and runs every test: the library and its tests with g++ and with
# clang (warnings are errors), then each extra stage in scripts/check.d/ in
# name order (sanitizers, fuzzing, packaging, Windows, benchmarks...).
# Exits non-zero as soon as anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for compiler in gcc clang; do
  if [ "$compiler" = gcc ]; then cc=gcc cxx=g++; else cc=clang cxx=clang++; fi
  echo "== build and test with $cxx"
  cmake -S . -B "build/check-$compiler" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  cmake --build "build/check-$compiler" -j "$jobs"
  ctest --test-dir "build/check-$compiler" --output-on-failure -j "$jobs"
done

for stage in scripts/check.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage" .sh)"
  bash "$stage"
done
echo "== all checks passed"
