#!/usr/bin/python3
"""Writes docs/performance.md (to standard output) from the outputs that
scripts/performance-page.sh keeps in one folder: temprix_bench's text and
JSON output (bench.txt, bench.json: the goal rows also at AVX2 when the
machine has AVX-512, and of a build with Debian's packaging flags when
dpkg-buildflags is there, whose flags are in deb-flags.txt), temprix_bench_c
(bench_c.txt), temprix_bench_profile (profile.txt), bench/stream.sh
(stream.txt), python/bench.py (python.txt)
and bench/duckdb.sh (duckdb.txt).  Every figure on the page is copied from
those outputs; nothing is typed in.

Usage: performance_page.py --command CMD --compiler PATH FOLDER > docs/performance.md"""

import argparse
import json
import os
import platform
import re
import subprocess
import sys

PER_PASS = 1 << 20  # the elements of one pass of a column benchmark (bench/inputs.h)


def read(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read()


def section(text, heading):
    """The lines of `text` after the line `heading`, up to a blank line."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.strip() == heading:
            out = []
            for rest in lines[i + 1:]:
                if not rest.strip():
                    break
                out.append(rest)
            return out
    return []


def machine(compiler):
    model = "unknown processor"
    flags = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name") and model == "unknown processor":
                    model = line.split(":", 1)[1].strip()
                if line.startswith("flags") and not flags:
                    flags = line.split(":", 1)[1]
    except OSError:
        pass
    level = "AVX-512" if " avx512bw" in flags else "AVX2" if " avx2" in flags else "SSE4.1 or less"
    cpus = len(os.sched_getaffinity(0))
    version = subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout
    version = version.splitlines()[0] if version else compiler
    return (f"{model} ({level}; {cpus} of its {os.cpu_count()} CPUs given to the run), "
            f"{platform.system()} {platform.release()}, {version}")


def medians(bench_json):
    """Benchmark name -> median CPU time per iteration in ns."""
    data = json.loads(bench_json)
    out, plain = {}, {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[name] = b["cpu_time"]
        else:
            plain.setdefault(name, []).append(b["cpu_time"])
    for name, times in plain.items():
        if name not in out:
            times.sort()
            out[name] = times[len(times) // 2]
    return out, data.get("context", {})


COLUMN_PREFIXES = ("TOJUL loop", "tojul_", "_TOJULIAN loop", "tojulian_array", "_FROMJULIAN loop",
                   "fromjulian_array", "TODATE loop", "todate_column", "floor:", "goal:")

# The per-call peers, as rows: what ours is, then each peer's benchmark.
PEER_ROWS = [
    ("TOJUL, MM/dd/yy", "TOJUL/short", ["strptime+timegm/short", "get_time/short", "date::parse/short"]),
    ("TOJUL, MM/dd/yyyy", "TOJUL/long", ["strptime+timegm/long", "get_time/long", "date::parse/long"]),
    ("TOJUL, M/d/yy", "TOJUL/narrow", ["strptime+timegm/narrow", "get_time/narrow", "date::parse/narrow"]),
    ("TOJUL, M/d/yy, 20% impossible", "TOJUL/mixed",
     ["strptime+timegm/mixed", "get_time/mixed", "date::parse/mixed"]),
    ("_TOJULIAN", "_TOJULIAN", ["chrono:sys_days{ymd}"]),
    ("_FROMJULIAN", "_FROMJULIAN", ["chrono:ymd{sys_days}"]),
    ("TODATE", "TODATE", ["gmtime_r+strftime", "chrono+snprintf"]),
    ("DAYOFWEEK", "DAYOFWEEK", ["chrono:weekday"]),
    ("DAYNAME", "DAYNAME", ["chrono:weekday+name"]),
]


def ns(t):
    return f"{t:.2f} ns" if t < 100 else f"{t:.0f} ns"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--command", required=True)
    parser.add_argument("--compiler", required=True)
    parser.add_argument("folder")
    args = parser.parse_args()
    folder = args.folder
    bench = read(folder, "bench.txt")
    times, context = medians(read(folder, "bench.json"))
    flags = re.search(r'library under test: (.*)', bench)
    w = sys.stdout.write

    w("# Performance\n\n")
    w("This page is generated from the benchmarks' own output by `scripts/performance-page.sh`; "
      "do not edit it by hand. Other pages quote it, and `tests/docs/performance_quotes_test.py` "
      "checks that every figure they quote is here.\n\n")
    w(f"- Command: `{args.command}`\n")
    w(f"- Machine: {machine(args.compiler)}\n")
    if flags:
        w(f"- Build: {flags.group(1)}\n")
    w("- Everything below is one run; each figure is the median of the benchmark's repetitions, "
      "every call through the shared library.\n\n")

    w("## The column paths against their memory floor\n\n")
    w("A floor is a pass over the same bytes (the texts read, the int32 results written; for "
      "`todate_column` an int32 read and 8 bytes and an offset written) that does nothing else, "
      "16 bytes at a time, measured in the same run (`bench/floors.cpp`).\n\n")
    for line in section(bench, f"goal rows, ns a date ({PER_PASS} elements, medians):"):
        w(line + "\n")
    w("\n")
    avx2 = section(bench, f"goal rows of avx2, ns a date ({PER_PASS} elements, medians):")
    if avx2:
        w("The same rows with the 256-bit kernels (a second instance of the library in the same "
          "process, with `TEMPRIX_SIMD=avx2`), interleaved with the rows above and their floors:\n\n")
        for line in avx2:
            w(line + "\n")
        w("\n")
    for left_out in re.findall(r"^(avx2|deb): left out: (.*)$", bench, re.M):
        w(f"The `{left_out[0]}` rows were left out of this run: {left_out[1]}.\n\n")
    deb = section(bench, f"goal rows of deb, ns a date ({PER_PASS} elements, medians):")
    if deb:
        deb_flags = (read(folder, "deb-flags.txt") or "").strip()
        w("The same rows of a build of the library with Debian's packaging flags (`dpkg-buildflags` "
          "with `hardening=+all`, build type None as debhelper configures it"
          + (f"; flags `{deb_flags}`" if deb_flags else "")
          + "), loaded in the same process and interleaved with the rows above:\n\n")
        for line in deb:
            w(line + "\n")
        w("\n")
    w("Against a peer:\n\n")
    for line in section(bench, "goal rows against a peer:"):
        w(line + "\n")
    w("\n")

    w("## Per call, beside the peers\n\n")
    w("The peers are built at -O2 in a shared library of their own; each loop walks 2^20 inputs "
      "in order (`bench/comparisons.cpp`).\n\n")
    w("| operation | TEMPRIX | peers |\n|---|---|---|\n")
    for what, ours, peers in PEER_ROWS:
        if ours not in times:
            continue
        cells = []
        for p in peers:
            if p in times:
                cells.append(f"{p.split('/')[0]} {ns(times[p])} ({times[p] / times[ours]:.1f}x)")
        w(f"| {what} | {ns(times[ours])} | {'; '.join(cells)} |\n")
    w("\n")

    w("## Column functions and their scalar loops, ns a date\n\n")
    w("| benchmark | ns a date |\n|---|---|\n")
    for name, t in sorted(times.items()):
        if name.startswith(COLUMN_PREFIXES):
            w(f"| `{name}` | {t / PER_PASS:.2f} ns |\n")
    w("\n")

    duck = read(folder, "duckdb.txt")
    w("## DuckDB, a column engine, on the same shape of texts\n\n")
    lines = [l for l in (duck or "duckdb: not run").splitlines() if l.strip()]
    if lines and not lines[0].startswith("duckdb: skipped"):
        w("`bench/duckdb.sh`: `try_strptime(s, '%m/%d/%y')` over 2^20 `MM/dd/yy` texts in a DuckDB "
          "table, beside `tojul_column` on the benchmark's `MM/dd/yy` texts and its floor:\n\n")
        w("| reader | ns a date |\n|---|---|\n")
        for l in lines:
            m = re.match(r"(duckdb .*?): ([\d.]+) ns a date", l)
            if m:
                w(f"| {m.group(1)} | {m.group(2)} ns |\n")
        for name in ("goal:tojul_column/short", "floor:column/short"):
            if name in times:
                w(f"| `{name}` | {times[name] / PER_PASS:.2f} ns |\n")
        w("\n")
    else:
        w("Left out of this run: " + (lines[0] if lines else "no output") + "\n\n")

    stream = read(folder, "stream.txt")
    w("## Speed of `check`\n\n")
    w("`bench/stream.sh`: lines of dates from the page cache, results to /dev/null, "
      "medians of alternating rounds:\n\n")
    w("```\n")
    for l in (stream or "").splitlines():
        if not l.startswith("load average"):
            w(l + "\n")
    w("```\n\n")

    c = read(folder, "bench_c.txt")
    w("## From C, on inputs of its own\n\n`temprix_bench_c` (`bench/c_caller.c`):\n\n```\n")
    w(c or "")
    w("```\n\n")

    profile = read(folder, "profile.txt") or ""
    w("## Loading a profile\n\n`temprix_bench_profile` (`bench/profile_load.cpp`): "
      "`temprix_profile_load` of a file of N distinct keys into an empty profile, and Google "
      "Benchmark's fit of the times to a complexity class:\n\n```\n")
    for l in profile.splitlines():
        if l.startswith("ProfileLoad") and not re.search(r"_(mean|stddev|cv)\b", l):
            w(l + "\n")
    w("```\n\n")

    py = read(folder, "python.txt")
    w("## Python\n\n")
    if py:
        w("`python/bench.py`, against pandas and the standard library:\n\n```\n" + py + "```\n\n")
    else:
        w("Left out of this run.\n\n")

    w("## JavaScript\n\nThe JavaScript package (`js/`) is measured against JavaScript's own date "
      "readers by `js/bench/peers.mjs`, outside this run; its tables are on "
      "[javascript.md](javascript.md#against-the-peers).\n\n")

    w("## Ratios and goals, as `temprix_bench` prints them\n\n```\n")
    for line in section(bench, "ratio ours / peer, CPU time per call (goal: at most):"):
        w(line + "\n")
    w("```\n")
    if context.get("library_build_type") == "debug":
        w("\nGoogle Benchmark itself was built for debugging.\n")


if __name__ == "__main__":
    main()
