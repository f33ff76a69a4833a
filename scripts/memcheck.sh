#!/usr/bin/env bash
# Runs the whole test suite under valgrind's memcheck: every test program is
# started through valgrind (CMake's test launcher), and any memory error or
# definite leak makes that test fail.  CI runs it as check.d/35-memcheck.sh.
#
#   scripts/memcheck.sh [ctest arguments...]     e.g. -R Sweep
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/memcheck
# --fair-sched=yes: valgrind runs one thread at a time, and its default lock
# may hand the CPU back to the same thread for long stretches, so a writer
# thread can wait seconds for its turn; the ticket lock takes turns.  The
# concurrency tests end on a deadline either way (tests/concurrency_test.cpp).
valgrind="valgrind;--tool=memcheck;--fair-sched=yes;--error-exitcode=99;--leak-check=full"
valgrind+=";--errors-for-leak-kinds=definite,indirect;--show-leak-kinds=definite,indirect"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$valgrind" >/dev/null
cmake --build "$build" -j "$(nproc)"
# The column sweeps take a sample under valgrind (tests/columns_test.cpp).
export TEMPRIX_TESTS_UNDER_MEMCHECK=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
