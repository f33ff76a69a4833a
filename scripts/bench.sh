#!/usr/bin/env bash
# Builds the benchmark and runs it once for each build type: the default
# one (RelWithDebInfo, -O2, what a plain cmake build and Debian's flags
# give) and Release (-O3).  Each run prints the allocation check, the
# peers' and the column functions' agreement checks, Google Benchmark's
# table and the ratio lines, then the C caller's ratios
# (temprix_bench_c, $TEMPRIX_BENCH_C_PASSES passes, 7 unless set), then
# the time of a profile load against its number of keys
# (temprix_bench_profile, with the same arguments as the first).
# Arguments go to the benchmark (default: 5 repetitions of at least 0.3 s
# each, the ratio taken on the medians).  The build folders are
# $TEMPRIX_BENCH_BUILD-<type>, build/bench-<type> unless set; the build
# types are $TEMPRIX_BENCH_TYPES, "RelWithDebInfo Release" unless set.
#
#   scripts/bench.sh                              # both build types (the page:
#                                                 # scripts/performance-page.sh)
#   scripts/bench.sh --benchmark_filter=TOJUL     # one group
#   TEMPRIX_BENCH_TYPES=Release scripts/bench.sh  # one build type
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${TEMPRIX_BENCH_BUILD:-build/bench}
types=${TEMPRIX_BENCH_TYPES:-RelWithDebInfo Release}
jobs=${TEMPRIX_BENCH_JOBS:-4}

if [ $# -eq 0 ]; then
  set -- --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
status=0
for type in $types; do
  build="$prefix-$type"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" -DTEMPRIX_BUILD_TESTS=OFF \
    -DTEMPRIX_BUILD_TOOLS=OFF -DTEMPRIX_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target temprix_bench temprix_bench_c temprix_bench_profile
  echo "== $type"
  "$build/bench/temprix_bench" "$@" || status=$?
  "$build/bench/temprix_bench_c" "${TEMPRIX_BENCH_C_PASSES:-7}" || status=$?
  "$build/bench/temprix_bench_profile" "$@" || status=$?
done
exit "$status"
