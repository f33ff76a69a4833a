#!/usr/bin/env bash
# Builds the libFuzzer targets under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) and runs each for a bounded time, all
# at once, starting from its seed corpus in fuzz/corpus/<name>/.
#
#   scripts/fuzz.sh [seconds]        default 60 per target; 0 only builds
#   COLUMNS_FUZZ_SECONDS=n           another time for the column target
#
# New inputs go to build/fuzz/corpus/<name>/, never into the seeds.  A
# crash or failed property stops that target: its log is printed with the
# reproducing input (crash file path, hex dump, base64), the file is kept in
# build/fuzz/artifacts/, and the script exits non-zero.  To reproduce:
#   build/fuzz/fuzz/<name>_fuzzer build/fuzz/artifacts/<crash-file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
targets=(columns datetext numbers profile csv)
# Seconds for the column target when the stage asks for its default time:
# its inputs run through every vector level, and a short run already
# covers the shapes.
columns_seconds=${COLUMNS_FUZZ_SECONDS:-}

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_SANITIZE=address,undefined \
  -DTEMPRIX_BUILD_FUZZ=ON -DTEMPRIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

[ "$seconds" -gt 0 ] || exit 0

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  t_seconds=$seconds
  if [ "$t" = columns ] && [ -n "$columns_seconds" ]; then t_seconds=$columns_seconds; fi
  "$build/fuzz/${t}_fuzzer" "$build/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$t_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
    t_seconds=$seconds
    if [ "$t" = columns ] && [ -n "$columns_seconds" ]; then t_seconds=$columns_seconds; fi
    echo "fuzz $t: ${t_seconds}s, ${runs:-?} runs, no failure"
  else
    failed=1
    echo "fuzz $t: FAILED; log follows"
    cat "$build/logs/$t.log"
    for crash in "$build/artifacts/$t-"*; do
      [ -e "$crash" ] || continue
      echo "-- reproducing input $crash:"
      od -A d -c "$crash" | head -40
    done
  fi
done
exit $failed
