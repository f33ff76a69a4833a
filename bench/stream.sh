#!/usr/bin/env bash
# Streaming benchmark of `temprix check`: generates two files of
# 10,000,000 date lines in a temporary directory (removed on exit), one
# all `MM/dd/yy` (the goals' file) and one of mixed shapes (one- and
# two-digit months and days, two- and four-digit years, about 1%
# impossible), then times in the same run, from the page cache:
#   - temprix check --jobs 1 FILE and --jobs 8 FILE   (results to /dev/null)
#   - wc -l FILE, the limit of reading the file once
#   - GNU date -f on the first 1,000,000 lines, scaled to lines per second,
#     once in the environment as it is and once with TZ=UTC (which spares
#     date a reread of /etc/localtime per line)
# and prints lines per second for each, the ratios against wc -l and
# between the thread counts, and the goals, with the load average before
# and after (other work on the machine slows the threads most).  The runs
# of the programs alternate, round by round, so that a change in the
# machine's load falls on all of them; each figure is the median of seven
# rounds (three for date -f).  With TEMPRIX_BENCH_BIG_MB=2000 it also
# times --jobs 1, --jobs 8 and wc -l on a file of that many megabytes of
# `MM/dd/yy` lines (three rounds) and prints gigabytes a second.  Not part
# of the test run: it takes about a minute.
#
# Usage: bench/stream.sh [BUILD_DIR]     (default build/bench, Release)
#        TEMPRIX_BENCH_LINES=N bench/stream.sh   for another file size
#        TEMPRIX_BENCH_TYPE=RelWithDebInfo       for another build type
#        TEMPRIX_BENCH_BIG_MB=2000 bench/stream.sh   and a 2 GB file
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

# The mixed file: dates in the default short-date form, months and days of
# one or two digits and years of two or four; about 1% name no real date
# (30 and 31 February, month 13).  The goals' file: every line MM/dd/yy.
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
awk -v n="$lines" 'BEGIN {
  srand(25);
  for (i = 0; i < n; i++)
    printf "%02d/%02d/%02d\n", int(rand() * 12) + 1, int(rand() * 28) + 1, int(rand() * 100);
}' > "$tmp/fixed.txt"
head -n "$date_lines" "$tmp/dates.txt" > "$tmp/dates_head.txt"

# The tool's own result must be one line a line, or the timing means nothing.
# And eight threads must write what one writes.
for f in dates fixed; do
  out_lines=$(LC_ALL=C "$tool" check --no-locale --jobs 1 "$tmp/$f.txt" 2>/dev/null | wc -l || true)
  [ "$out_lines" -eq "$lines" ] || { echo "temprix check wrote $out_lines lines for $lines" >&2; exit 1; }
done
sums() {  # the checksums of the results and of the diagnostics
  LC_ALL=C "$tool" check --no-locale "$@" "$tmp/dates.txt" 2>"$tmp/err" | md5sum || true
  md5sum < "$tmp/err"
}
sum1=$(sums --jobs 1)
sum8=$(sums --jobs 8)
[ "$sum1" = "$sum8" ] || { echo "temprix check --jobs 8 differs from --jobs 1" >&2; exit 1; }

# Nanoseconds of one run of a command, to the microsecond.  The clock is
# bash's own: reading it by running date(1) would add the start of two
# more processes (about 3 ms here) to every figure.
once() {
  local t0 t1
  t0=${EPOCHREALTIME//[!0-9]/}
  "$@" > /dev/null 2>&1 || true   # invalid dates make both tools exit 1
  t1=${EPOCHREALTIME//[!0-9]/}
  echo $(( (10#$t1 - 10#$t0) * 1000 ))
}
# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# rounds R NAME=COMMAND...: R rounds of every command in turn; sets ns_NAME
# to each one's median.
rounds() {
  local r=$1 job name
  shift
  declare -A times=()
  for _ in $(seq "$r"); do
    for job in "$@"; do
      name=${job%%=*}
      times[$name]+=" $(eval "once ${job#*=}")"
    done
  done
  for job in "$@"; do
    name=${job%%=*}
    # shellcheck disable=SC2086
    printf -v "ns_$name" '%s' "$(median ${times[$name]})"
  done
}

export LC_ALL=C
check="\"\$tool\" check --no-locale"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
rounds 7 \
  "fixed1=$check --jobs 1 \"\$tmp/fixed.txt\"" "fixed8=$check --jobs 8 \"\$tmp/fixed.txt\"" \
  "fixedwc=wc -l \"\$tmp/fixed.txt\"" \
  "tool=$check --jobs 1 \"\$tmp/dates.txt\"" "tool8=$check --jobs 8 \"\$tmp/dates.txt\"" \
  "wc=wc -l \"\$tmp/dates.txt\""
rounds 3 "date=date -f \"\$tmp/dates_head.txt\" +%F" "date_utc=env TZ=UTC date -f \"\$tmp/dates_head.txt\" +%F"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

rate() { echo $(( $1 * 1000000000 / $2 )); }   # lines, ns -> lines per second
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
ratio3() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
millions() { awk -v a="$1" 'BEGIN { printf "%8.2f", a / 1e6 }'; }
# verdict VALUE GOAL: whether VALUE reaches GOAL.
verdict() { awk -v a="$1" -v g="$2" 'BEGIN { print (a >= g ? "met" : "missed") }'; }

r_fixed=$(rate "$lines" "$ns_fixed1")
r_fixed8=$(rate "$lines" "$ns_fixed8")
r_fixed_wc=$(rate "$lines" "$ns_fixedwc")
r_tool=$(rate "$lines" "$ns_tool")
r_tool8=$(rate "$lines" "$ns_tool8")
r_date=$(rate "$date_lines" "$ns_date")
r_date_utc=$(rate "$date_lines" "$ns_date_utc")
r_wc=$(rate "$lines" "$ns_wc")
x_fixed=$(ratio "$r_fixed8" "$r_fixed")
x_tool=$(ratio "$r_tool8" "$r_tool")

echo "lines: $lines ($date_lines for date -f), $(nproc) CPUs, $(uname -m)"
echo "load average before: $load_before, after: $load_after"
echo "million lines per second (medians of 7 alternating rounds; 3 for date -f):"
echo "  MM/dd/yy lines:"
echo "  temprix check -j1, MM/dd/yy   $(millions "$r_fixed")   (goal: 150, $(verdict "$r_fixed" 150000000))"
echo "  temprix check -j8, MM/dd/yy   $(millions "$r_fixed8")"
echo "  wc -l, MM/dd/yy               $(millions "$r_fixed_wc")"
echo "  mixed shapes, 1% impossible:"
echo "  temprix check -j1    $(millions "$r_tool")   (goal: 150)"
echo "  temprix check -j8    $(millions "$r_tool8")"
echo "  date -f              $(millions "$r_date")"
echo "  date -f, TZ=UTC      $(millions "$r_date_utc")"
echo "  wc -l                $(millions "$r_wc")"
echo "ratios:"
echo "  temprix check -j1 / wc -l, MM/dd/yy  $(ratio3 "$r_fixed" "$r_fixed_wc")"
echo "  temprix check -j8 / -j1, MM/dd/yy    ${x_fixed}x   (goal: 5x, $(verdict "$x_fixed" 5))"
echo "  temprix check -j1 / date -f          $(ratio "$r_tool" "$r_date")x   (goal: 50x)"
echo "  temprix check -j1 / date -f, TZ=UTC  $(ratio "$r_tool" "$r_date_utc")x"
echo "  temprix check -j1 / wc -l            $(ratio3 "$r_tool" "$r_wc")"
echo "  temprix check -j8 / wc -l            $(ratio3 "$r_tool8" "$r_wc")"
echo "  temprix check -j8 / -j1              ${x_tool}x   (goal: 5x)"

big_mb=${TEMPRIX_BENCH_BIG_MB:-0}
if [ "$big_mb" -gt 0 ]; then
  # The goals' file repeated to the size asked for, read once before the
  # timing so that it is in the page cache if the machine can hold it.
  rm -f "$tmp/dates.txt" "$tmp/dates_head.txt"
  size=$(stat -c %s "$tmp/fixed.txt")
  copies=$(( (big_mb * 1000000 + size - 1) / size ))
  for _ in $(seq "$copies"); do cat "$tmp/fixed.txt"; done > "$tmp/big.txt"
  cat "$tmp/big.txt" > /dev/null
  bytes=$(stat -c %s "$tmp/big.txt")
  rounds 3 "big1=$check --jobs 1 \"\$tmp/big.txt\"" "big8=$check --jobs 8 \"\$tmp/big.txt\"" \
    "bigwc=wc -l \"\$tmp/big.txt\""
  gbs() { awk -v b="$bytes" -v ns="$1" 'BEGIN { printf "%6.2f", b / ns }'; }
  x_big=$(ratio "$ns_big1" "$ns_big8")
  echo "a file of $bytes bytes of MM/dd/yy lines, GB a second (medians of 3 rounds):"
  echo "  temprix check -j1    $(gbs "$ns_big1")"
  echo "  temprix check -j8    $(gbs "$ns_big8")   (goal: 1.5, $(verdict "$(gbs "$ns_big8")" 1.5))"
  echo "  wc -l                $(gbs "$ns_bigwc")"
  echo "  temprix check -j8 / -j1              ${x_big}x   (goal: 5x, $(verdict "$x_big" 5))"
fi
