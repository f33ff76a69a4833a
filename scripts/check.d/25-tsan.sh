#!/usr/bin/env bash
# The library, the concurrent-callers test and the tool's threaded check
# built with clang under ThreadSanitizer: any data race report fails the
# test (exit code 66).  The tool's test takes a smaller file here.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/tsan
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_SANITIZE=thread >/dev/null
cmake --build "$build" -j "$(nproc)" --target temprix_concurrency_test temprix_torn_read_test temprix_cli
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export TEMPRIX_JOBS_TEST_LINES=200000
ctest --test-dir "$build" --output-on-failure -L concurrency
