#!/usr/bin/env bash
# Builds the benchmark in the default build type and runs it once with a
# tiny minimum time, so that it keeps building and running.  Fails when one
# of the fifteen operations allocates, a peer disagrees with the library or
# a column function with its scalar export on the inputs; the timings are
# printed, never judged.
set -euo pipefail
cd "$(dirname "$0")/../.."
TEMPRIX_BENCH_BUILD=build/check-bench TEMPRIX_BENCH_TYPES=RelWithDebInfo TEMPRIX_BENCH_JOBS="$(nproc)" \
  TEMPRIX_BENCH_C_PASSES=1 ./scripts/bench.sh --benchmark_min_time=0.001
# The CSV benchmark on a small file, so that it keeps running (its own
# check of the output's record count is judged; its figures are not).
TEMPRIX_BENCH_RECORDS=100000 bench/csv.sh build/check-bench-csv
