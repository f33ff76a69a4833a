#!/usr/bin/env bash
# Builds the benchmark in the default build type and runs the performance
# page's programs once with tiny times, the page written to the build folder
# (scripts/performance-page.sh --smoke), so that they and the page's
# generator keep working.  Fails when one of the fifteen operations
# allocates, a peer disagrees with the library or a column function with
# its scalar export on the inputs; the timings are printed, never judged.
set -euo pipefail
cd "$(dirname "$0")/../.."
TEMPRIX_BENCH_BUILD=build/check-bench TEMPRIX_BENCH_JOBS="$(nproc)" \
  scripts/performance-page.sh --smoke build/check-bench/performance.md
# The CSV benchmark on a small file, so that it keeps running (its own
# check of the output's record count is judged; its figures are not).
# The Release tool of scripts/check.sh's first Release build when it is
# there: the smoke run needs no build of its own.
release_tool=build/check-gcc-release/tools/temprix
if [ -x "$release_tool" ]; then export TEMPRIX_CSV_TOOL=$release_tool; fi
TEMPRIX_BENCH_RECORDS=100000 bench/csv.sh build/check-bench-csv
