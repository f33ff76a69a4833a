#!/usr/bin/env bash
# The library and the concurrent-callers test built with clang under
# ThreadSanitizer: any data race report fails the test (exit code 66).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/tsan
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_SANITIZE=thread >/dev/null
cmake --build "$build" -j "$(nproc)" --target temprix_concurrency_test temprix_torn_read_test
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$build" --output-on-failure -L concurrency
