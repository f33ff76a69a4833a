#!/usr/bin/env bash
# Streaming benchmark of `temprix check`: generates a file of 10,000,000
# date lines in a temporary directory (removed on exit), then times in the
# same run, from the page cache:
#   - temprix check --jobs 1 FILE and --jobs 8 FILE   (results to /dev/null)
#   - GNU date -f on the first 1,000,000 lines, scaled to lines per second,
#     once in the environment as it is and once with TZ=UTC (which spares
#     date a reread of /etc/localtime per line)
#   - wc -l FILE, the limit of reading the file once
# and prints lines per second for each and the ratios, with the load
# average before and after (other work on the machine slows the threads
# most).  Each figure is the best of seven runs (three for date -f): on a
# shared machine a run of eight threads varies by a factor of two or more
# from one moment to the next.  Not part of the test run: it takes about
# half a minute.
#
# Usage: bench/stream.sh [BUILD_DIR]     (default build/bench, Release)
#        TEMPRIX_BENCH_LINES=N bench/stream.sh   for another file size
#        TEMPRIX_BENCH_TYPE=RelWithDebInfo       for another build type
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
lines=${TEMPRIX_BENCH_LINES:-10000000}
date_lines=$(( lines < 1000000 ? lines : 1000000 ))

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${TEMPRIX_BENCH_TYPE:-Release}" -DTEMPRIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target temprix_cli >/dev/null
tool=$build/tools/temprix

tmp=$(mktemp -d "${TMPDIR:-/tmp}/temprix-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Dates in the default short-date form, months and days of one or two
# digits and years of two or four; about 1% name no real date (30 and 31
# February, month 13).
awk -v n="$lines" 'BEGIN {
  srand(1993);
  for (i = 0; i < n; i++) {
    m = int(rand() * 12) + 1; d = int(rand() * 28) + 1; y = int(rand() * 100);
    r = rand();
    if (r < 0.01) { m = (r < 0.005) ? 2 : 13; d = 30 }
    if (r > 0.5) printf "%d/%d/%d\n", m, d, 1900 + y;
    else printf "%02d/%02d/%02d\n", m, d, y;
  }
}' > "$tmp/dates.txt"
head -n "$date_lines" "$tmp/dates.txt" > "$tmp/dates_head.txt"

# Nanoseconds of the best of N runs of a command: best_of N COMMAND...
best_of() {
  local best="" t0 t1 s runs=$1
  shift
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true   # invalid dates make both tools exit 1
    t1=$(date +%s%N)
    s=$(( t1 - t0 ))
    if [ -z "$best" ] || [ "$s" -lt "$best" ]; then best=$s; fi
  done
  echo "$best"
}

# The tool's own result must be one line a line, or the timing means nothing.
# And eight threads must write what one writes.
out_lines=$(LC_ALL=C "$tool" check --no-locale --jobs 1 "$tmp/dates.txt" 2>/dev/null | wc -l || true)
[ "$out_lines" -eq "$lines" ] || { echo "temprix check wrote $out_lines lines for $lines" >&2; exit 1; }
sums() {  # the checksums of the results and of the diagnostics
  LC_ALL=C "$tool" check --no-locale "$@" "$tmp/dates.txt" 2>"$tmp/err" | md5sum || true
  md5sum < "$tmp/err"
}
sum1=$(sums --jobs 1)
sum8=$(sums --jobs 8)
[ "$sum1" = "$sum8" ] || { echo "temprix check --jobs 8 differs from --jobs 1" >&2; exit 1; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
ns_tool=$(LC_ALL=C best_of 7 "$tool" check --no-locale --jobs 1 "$tmp/dates.txt")
ns_tool8=$(LC_ALL=C best_of 7 "$tool" check --no-locale --jobs 8 "$tmp/dates.txt")
ns_date=$(LC_ALL=C best_of 3 date -f "$tmp/dates_head.txt" +%F)
ns_date_utc=$(LC_ALL=C TZ=UTC best_of 3 date -f "$tmp/dates_head.txt" +%F)
ns_wc=$(LC_ALL=C best_of 7 wc -l "$tmp/dates.txt")
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

rate() { echo $(( $1 * 1000000000 / $2 )); }   # lines, ns -> lines per second
r_tool=$(rate "$lines" "$ns_tool")
r_tool8=$(rate "$lines" "$ns_tool8")
r_date=$(rate "$date_lines" "$ns_date")
r_date_utc=$(rate "$date_lines" "$ns_date_utc")
r_wc=$(rate "$lines" "$ns_wc")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
millions() { awk -v a="$1" 'BEGIN { printf "%8.2f", a / 1e6 }'; }

echo "lines: $lines ($date_lines for date -f), $(nproc) CPUs, $(uname -m)"
echo "load average before: $load_before, after: $load_after"
echo "million lines per second:"
echo "  temprix check -j1    $(millions "$r_tool")   (goal: 150)"
echo "  temprix check -j8    $(millions "$r_tool8")"
echo "  date -f              $(millions "$r_date")"
echo "  date -f, TZ=UTC      $(millions "$r_date_utc")"
echo "  wc -l                $(millions "$r_wc")"
ratio3() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "ratios:"
echo "  temprix check -j1 / date -f          $(ratio "$r_tool" "$r_date")x   (goal: 50x)"
echo "  temprix check -j1 / date -f, TZ=UTC  $(ratio "$r_tool" "$r_date_utc")x"
echo "  temprix check -j1 / wc -l            $(ratio3 "$r_tool" "$r_wc")"
echo "  temprix check -j8 / wc -l            $(ratio3 "$r_tool8" "$r_wc")"
echo "  temprix check -j8 / -j1              $(ratio "$r_tool8" "$r_tool")x   (goal: 5x)"
