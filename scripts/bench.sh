#!/usr/bin/env bash
# Builds the benchmark with optimisation and runs it: the allocation check,
# the peers' agreement check, Google Benchmark's table and the ratio lines.
# Arguments go to the benchmark (default: 5 repetitions of at least 0.3 s
# each, the ratio taken on the medians).  The build folder is
# $TEMPRIX_BENCH_BUILD, build/bench unless set.
#
#   scripts/bench.sh                              # the README's table
#   scripts/bench.sh --benchmark_filter=TOJUL     # one group
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TEMPRIX_BENCH_BUILD:-build/bench}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEMPRIX_BUILD_TESTS=OFF \
  -DTEMPRIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target temprix_bench
if [ $# -eq 0 ]; then
  set -- --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
"$build/bench/temprix_bench" "$@"
