#!/usr/bin/env bash
# Regenerates docs/performance.md from the benchmarks' own output, in one
# run, in the default build type (RelWithDebInfo, -O2, what users build):
# temprix_bench (the peers, the column paths and their memory floors, the
# goal rows, and the same goal rows again, in the same process, at AVX2
# where the processor has AVX-512 and of a second build with Debian's
# packaging flags: what packagers build; left out when dpkg-buildflags is
# missing),
# temprix_bench_c, temprix_bench_profile,
# bench/stream.sh (the tool), python/bench.py and, when npm is reachable, DuckDB
# (bench/duckdb.sh).  The page is written by scripts/performance_page.py;
# other pages quote it (tests/docs/performance_quotes_test.py checks that).
#
#   taskset -c 3 scripts/performance-page.sh            # the page
#   scripts/performance-page.sh --smoke OUT.md          # tiny run, page to OUT.md (CI)
#
# The smoke run (scripts/check.d/70-bench.sh) times nothing that matters:
# it keeps every program and the page's generator running, and leaves out
# Python (scripts/check.d/50-python.sh runs its benchmark) and DuckDB
# (scripts/check.d/75-duckdb.sh).
# The outputs are kept in $build/page/.  Pin it to one core (taskset): the
# figures are one thread's, and a shared machine moves them less so.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0 page=docs/performance.md
if [ "${1:-}" = --smoke ]; then smoke=1 page=${2:?--smoke needs the page to write}; fi
build=${TEMPRIX_BENCH_BUILD:-build/bench-page}
out=$build/page
jobs=${TEMPRIX_BENCH_JOBS:-4}
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.json

python=ON
[ "$smoke" = 0 ] || python=OFF
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRIX_BUILD_TESTS=OFF \
  -DTEMPRIX_BUILD_BENCH=ON -DTEMPRIX_BUILD_PYTHON=$python >/dev/null
targets=(temprix_bench temprix_bench_c temprix_bench_profile temprix_cli)
[ "$smoke" = 1 ] || targets+=(temprix_python temprix_python_files)
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null

if [ "$smoke" = 1 ]; then
  args=(--benchmark_min_time=0.001)
  c_passes=1 lines=100000 big_mb=0
else
  # Repetitions interleaved at random: this machine's speed moves in spells
  # (the same loop 1.7x slower for seconds at a time), and a floor and its
  # goal row must see the same mix of them for their ratio to mean anything.
  # Fifteen of them, so that the median falls outside a spell.
  args=(--benchmark_min_time=0.2 --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
    --benchmark_enable_random_interleaving=true)
  c_passes=7 lines=10000000 values=1000000 big_mb=2000  # and the 2 GB file of the goals
fi
status=0
# The goal rows run again, interleaved in the same process, on copies of
# the library: at AVX2 where the processor has AVX-512, and as a Debian
# package builds it (debhelper's build type None, with dpkg-buildflags'
# flags, hardening on; left out when dpkg-buildflags is missing).
copies=()
if grep -qw avx512bw /proc/cpuinfo; then copies+=(--copy-at-level=avx2); fi
if [ "$smoke" = 0 ] && command -v dpkg-buildflags >/dev/null; then
  deb=$build-deb
  flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
  CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
    LDFLAGS="$(flags LDFLAGS)" cmake -S . -B "$deb" -DCMAKE_BUILD_TYPE=None \
    -DTEMPRIX_BUILD_TESTS=OFF -DTEMPRIX_BUILD_PYTHON=OFF >/dev/null
  cmake --build "$deb" -j "$jobs" --target temprix >/dev/null
  sed -n 's/^CMAKE_CXX_FLAGS:[A-Z]*=//p' "$deb/CMakeCache.txt" >"$out/deb-flags.txt"
  copies+=("--copy-of-build=deb:$deb/src/libtemprix.so.1")
fi
"$build/bench/temprix_bench" "${copies[@]}" "${args[@]}" --benchmark_out="$out/bench.json" \
  --benchmark_out_format=json >"$out/bench.txt" || status=$?
"$build/bench/temprix_bench_c" "$c_passes" >"$out/bench_c.txt" || status=$?
"$build/bench/temprix_bench_profile" "${args[@]}" --benchmark_color=false >"$out/profile.txt" ||
  status=$?
TEMPRIX_BENCH_TYPE=RelWithDebInfo TEMPRIX_BENCH_LINES=$lines TEMPRIX_BENCH_BIG_MB=$big_mb \
  bench/stream.sh "$build" \
  >"$out/stream.txt" || status=$?
if [ "$smoke" = 0 ]; then
  PYTHONPATH=$build/python /usr/bin/python3 python/bench.py --size "$values" >"$out/python.txt" ||
    status=$?
  bench/duckdb.sh "$build/duckdb" >"$out/duckdb.txt" || status=$?
fi
[ "$status" = 0 ] || { echo "performance-page.sh: a benchmark failed (outputs in $out)" >&2; exit 1; }

command="scripts/performance-page.sh"
if [ "$smoke" = 0 ]; then
  command="taskset -c $(taskset -pc $$ | sed 's/.*: //') $command"
fi
/usr/bin/python3 scripts/performance_page.py --command "$command" --compiler \
  "$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")" "$out" >"$page"
echo "wrote $page from $out"
