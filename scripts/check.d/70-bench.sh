#!/usr/bin/env bash
# Builds the benchmark and runs it once with a tiny minimum time, so that it
# keeps building and running.  Fails when one of the fifteen operations
# allocates or a peer disagrees with the library on the inputs; the
# timings are printed, never judged.
set -euo pipefail
cd "$(dirname "$0")/../.."
TEMPRIX_BENCH_BUILD=build/check-bench ./scripts/bench.sh --benchmark_min_time=0.001
# The CSV benchmark on a small file, so that it keeps running (its own
# check of the output's record count is judged; its figures are not).
TEMPRIX_BENCH_RECORDS=100000 bench/csv.sh build/check-bench
