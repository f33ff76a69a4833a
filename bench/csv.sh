#!/usr/bin/env bash
# CSV benchmark of `temprix check --csv`: generates a three-column CSV of
# 10,000,000 records (id, a date in the default short-date form, a name;
# about 1% of the dates name no real date, and one record in 20 has its
# fields quoted) in a temporary directory (removed on exit), then times
# in the same run, from the page cache, on one core (the tool has one
# thread):
#   - temprix check --csv --column born FILE              (day numbers)
#   - the same with --print iso
#   - the same with --quiet (validation only)
#   - temprix check on the date column alone, one date a line (the line
#     mode over the same dates)
#   - cat FILE, the limit of reading the file once and writing it again
# and prints records per second for each against the goal of 20 million,
# and the peak memory of the CSV run on the whole file and on its first
# tenth (the same figure: memory does not grow with the input).  Each
# time is the best of five runs.  Not part of the test run: about a minute.
#
# Usage: bench/csv.sh [BUILD_DIR]     (default build/bench, Release)
#        TEMPRIX_BENCH_RECORDS=N bench/csv.sh   for another file size
#        TEMPRIX_CSV_TOOL=PATH bench/csv.sh     to time a tool built already
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
records=${TEMPRIX_BENCH_RECORDS:-10000000}

# TEMPRIX_CSV_TOOL names a tool built already (the smoke run of the bench
# stage takes the one of scripts/check.sh's Release build); otherwise a
# Release tool is built in BUILD_DIR.
tool=${TEMPRIX_CSV_TOOL:-}
if [ -z "$tool" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEMPRIX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target temprix_cli >/dev/null
  tool=$build/tools/temprix
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/temprix-csv-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

awk -v n="$records" 'BEGIN {
  srand(1993);
  print "id,born,name";
  for (i = 0; i < n; i++) {
    m = int(rand() * 12) + 1; d = int(rand() * 28) + 1; y = int(rand() * 100);
    r = rand();
    if (r < 0.01) { m = (r < 0.005) ? 2 : 13; d = 30 }
    if (r > 0.5) date = sprintf("%d/%d/%d", m, d, 1900 + y);
    else date = sprintf("%02d/%02d/%02d", m, d, y);
    if (i % 20 == 0) printf "\"%d\",\"%s\",\"name %d, %d\"\n", i, date, i % 977, i % 13;
    else printf "%d,%s,name%d\n", i, date, i % 977;
  }
}' > "$tmp/data.csv"
tail -n +2 "$tmp/data.csv" | sed 's/^"\{0,1\}[0-9]*"\{0,1\},"\{0,1\}\([^,"]*\).*/\1/' > "$tmp/dates.txt"
head -n $(( records / 10 + 1 )) "$tmp/data.csv" > "$tmp/tenth.csv"

# Nanoseconds of the best of five runs of a command, timed by bash's own
# clock: a date(1) to read the clock would add its own start to each run.
best_of_five() {
  local best="" t0 t1 s
  for _ in 1 2 3 4 5; do
    t0=${EPOCHREALTIME//[!0-9]/}
    "$@" > /dev/null 2>&1 || true   # invalid dates make the tool exit 1
    t1=${EPOCHREALTIME//[!0-9]/}
    s=$(( (10#$t1 - 10#$t0) * 1000 ))
    if [ -z "$best" ] || [ "$s" -lt "$best" ]; then best=$s; fi
  done
  echo "$best"
}

# The output must be one record a record, or the timing means nothing.
out_lines=$(LC_ALL=C "$tool" check --no-locale --csv --column born "$tmp/data.csv" 2>/dev/null | wc -l || true)
[ "$out_lines" -eq $(( records + 1 )) ] || { echo "check --csv wrote $out_lines lines for $records records" >&2; exit 1; }
[ "$(wc -l < "$tmp/dates.txt")" -eq "$records" ] || { echo "the date column was not cut out" >&2; exit 1; }

export LC_ALL=C
ns_number=$(best_of_five "$tool" check --no-locale --csv --column born "$tmp/data.csv")
ns_iso=$(best_of_five "$tool" check --no-locale --csv --column born --print iso "$tmp/data.csv")
ns_quiet=$(best_of_five "$tool" check --no-locale --csv --column born --quiet "$tmp/data.csv")
ns_lines=$(best_of_five "$tool" check --no-locale "$tmp/dates.txt")
ns_cat=$(best_of_five cat "$tmp/data.csv")

peak() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1; }  # KiB; exit 1 is fine
kb_all=$(peak "$tool" check --no-locale --csv --column born "$tmp/data.csv")
kb_tenth=$(peak "$tool" check --no-locale --csv --column born "$tmp/tenth.csv")

millions() { awk -v n="$records" -v ns="$1" 'BEGIN { printf "%8.2f", n / ns * 1000 }'; }
verdict() { awk -v n="$records" -v ns="$1" 'BEGIN { r = n / ns * 1000; print (r >= 20 ? "meets" : "misses") " the goal of 20" }'; }

echo "records: $records ($(du -h "$tmp/data.csv" | cut -f1)), $(nproc) CPUs, $(uname -m), load $(cut -d' ' -f1 /proc/loadavg)"
echo "million records per second (one thread):"
echo "  check --csv, day numbers     $(millions "$ns_number")   $(verdict "$ns_number")"
echo "  check --csv --print iso      $(millions "$ns_iso")   $(verdict "$ns_iso")"
echo "  check --csv --quiet          $(millions "$ns_quiet")   $(verdict "$ns_quiet")"
echo "  check, the dates one a line  $(millions "$ns_lines")"
echo "  cat                          $(millions "$ns_cat")"
echo "peak memory of check --csv: ${kb_all} KiB on the file, ${kb_tenth} KiB on its first tenth"
