#!/usr/bin/env bash
# The library and every test built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report aborts its test, and any
# failed test fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/sanitizers
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
