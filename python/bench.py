#!/usr/bin/python3
"""temprix.parse and temprix.format against pandas on the same values, in
one run, on two data sets of SIZE texts each:

  mixed   "M/d/yy" unpadded ("1/5/93"), about 30% impossible dates of the
          same shape ("2/30/93", "4/31/07", "13/1/99");
  padded  "MM/dd/yy" ("01/05/93"), one in thirty impossible.

Both hold random dates of 1969-2068, which pandas' %y and temprix's
year_window=1969 read alike, so the results are compared value for value
before anything is timed.  Each data set is parsed as a pandas object
Series, a categorical Series, a numpy U8 array and a numpy S8 array, and
printed back by temprix.format and Series.dt.strftime; then THREADS
threads each parse an object Series of their own (SIZE/4 mixed texts) at
once, against one thread.

The goals, each printed as met or NOT met:
  parse of an object Series >= 100x pandas.to_datetime(format=..., errors="coerce")
  parse of an S8 array      >= 1000x the same (pandas reads no bytes: it is
                               given the values as str, its fastest input)
  format                    >= 50x Series.dt.strftime
  THREADS threads parsing object Series >= 4x the throughput of one

Under each goal a line says what made it or missed it, from measurements
of the same run: where an object Series' time went (the module's own
phase clocks: with the GIL, gathering texts without it, in the library's
reader, waiting for the GIL); for S8, the library's fixed-width reader called alone on the same
buffer through ctypes (libtemprix.so: found next to a build tree's module,
or named by TEMPRIX_LIBRARY; without it that line says it was not
measured); for threads, the GIL-held time a value under THREADS threads
and what the machine gives them with no GIL at all.

Usage: /usr/bin/python3 python/bench.py [--size N] [--repeat R] [--threads T]
(PYTHONPATH must reach the built module, see docs/python.md.)"""

import argparse
import concurrent.futures
import ctypes
import ctypes.util
import datetime
import os
import sys
import threading
import time

import numpy as np
import pandas as pd

# This folder holds the package's source without its compiled part: import
# the installed or built one instead (PYTHONPATH or the venv).
_here = os.path.dirname(os.path.abspath(__file__))
sys.path[:] = [p for p in sys.path if os.path.abspath(p or ".") != _here]
import temprix  # noqa: E402
from temprix import _native  # noqa: E402

WINDOW = 1969          # pandas' %y: 69-99 are 1969-1999, 00-68 are 2000-2068
SETS = {  # name: (temprix pattern, pandas format, padded, share of impossible dates)
    "mixed": ("M/d/yy", "%m/%d/%y", False, 0.30),
    "padded": ("MM/dd/yy", "%m/%d/%y", True, 1 / 30),
}
GOALS = {"object Series": 100, "S8 array": 1000, "format": 50, "threads": 4}


def texts_of(size, padded, impossible, seed=1993):
    rng = np.random.default_rng(seed)
    start = datetime.date(1969, 1, 1).toordinal()
    ordinals = rng.integers(start, datetime.date(2068, 12, 31).toordinal() + 1, size)
    bad = rng.random(size) < impossible
    out = []
    for o, b in zip(ordinals.tolist(), bad.tolist()):
        d = datetime.date.fromordinal(o)
        month, day = d.month, d.day
        if b:   # a day past the month's end, or month 13
            month, day = ((13, day) if day % 3 == 0 else
                          (month, 31 if month in (4, 6, 9, 11) else 30 if month == 2 else 32))
        year = d.year % 100
        out.append(f"{month:02}/{day:02}/{year:02}" if padded else f"{month}/{day}/{year:02}")
    return out


def timed(function, repeat):
    """Every run's time and the last result."""
    times = []
    result = None
    for _ in range(repeat):
        start = time.perf_counter()
        result = function()
        times.append(time.perf_counter() - start)
    return times, result


def best(function, repeat):
    times, result = timed(function, repeat)
    return min(times), result


class Phases:
    """Where the parses of object columns spent their time while the block
    ran: ns a value with the GIL held, gathering texts without it, in the
    library's reader, and waiting to take the GIL back (the module's clocks,
    summed over all threads)."""

    def __enter__(self):
        self.start = _native._object_phases()
        return self

    def __exit__(self, *exc):
        end = _native._object_phases()
        values, *spent = (b - a for a, b in zip(self.start, end))
        self.values = values
        self.held, self.gather, self.kernel, self.wait = (
            t / values if values else float("nan") for t in spent)


def library():
    """libtemprix.so through ctypes, or None: TEMPRIX_LIBRARY, else the one
    of the build tree whose python/ folder holds this temprix."""
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(temprix.__file__))))
    for path in (os.environ.get("TEMPRIX_LIBRARY"), os.path.join(build, "src", "libtemprix.so"),
                 ctypes.util.find_library("temprix")):
        if path and (os.path.exists(path) or not os.path.dirname(path)):
            try:
                lib = ctypes.CDLL(path)
            except OSError:
                continue
            lib.temprix_format_init.argtypes = [ctypes.c_void_p, ctypes.c_char_p,
                                                ctypes.c_char_p, ctypes.c_int16]
            lib.temprix_tojul_fixed_with.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                     ctypes.c_size_t, ctypes.c_size_t,
                                                     ctypes.c_void_p]
            lib.temprix_tojul_fixed_with.restype = ctypes.c_size_t
            return lib
    return None


def fixed_alone(lib, records, pattern, repeat):
    """Best time of the library's fixed-width reader alone on the records'
    own buffer (the output allocated before), and its results."""
    fmt = (ctypes.c_uint64 * 8)()
    if lib.temprix_format_init(fmt, pattern.encode(), None, WINDOW) != 0:
        raise ValueError(pattern)
    out = np.empty(records.size, dtype=np.int32)
    data, width = records.ctypes.data, records.dtype.itemsize
    call = lambda: lib.temprix_tojul_fixed_with(fmt, data, width, records.size, out.ctypes.data)
    return best(call, repeat)[0], out


def threaded(functions, repeat, runs=None):
    """Best wall time of one worker thread per function, all given their
    call at once, from the first call handed out to the last result; every
    run's wall time is appended to `runs` when given.  The workers are
    started (and made to wait for each other once) before anything is
    timed, as a pool's are: starting a thread takes a few hundred
    microseconds here, which would be timed as the parse's otherwise."""
    everyone = threading.Barrier(len(functions))
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(functions)) as pool:
        for f in [pool.submit(everyone.wait) for _ in functions]:
            f.result()

        def run():
            for f in [pool.submit(f) for f in functions]:
                f.result()
        times, _ = timed(run, repeat)
    if runs is not None:
        runs.extend(times)
    return min(times)


def verdict(ratio, goal):
    return f"goal >= {goal}x: {'met' if ratio >= goal else 'NOT met'}"


def why(met, text):
    """The line under a goal: what made it, or what made it miss."""
    print(f"    {'met' if met else 'missed'}: {text}")


def bench_set(name, n, r, lib):
    pattern, pandas_format, padded, impossible = SETS[name]
    texts = texts_of(n, padded, impossible)
    series = pd.Series(texts, dtype=object)
    category = series.astype("category")
    u8 = np.array(texts, dtype="U8")
    s8 = np.array([t.encode("ascii") for t in texts], dtype="S8")
    parse = lambda v: temprix.parse(v, pattern, year_window=WINDOW)

    t_pandas, theirs = best(lambda: pd.to_datetime(series, format=pandas_format,
                                                   errors="coerce"), r)
    with Phases() as phases:
        series_times, ours = timed(lambda: parse(series), r)
    t_series = min(series_times)
    t_category, ours_category = best(lambda: parse(category), r)
    t_u8, ours_u8 = best(lambda: parse(u8), r)
    t_s8, ours_s8 = best(lambda: parse(s8), r)
    # The same answers as pandas, value for value, from every form.
    pd.testing.assert_series_equal(temprix.to_datetime(series, pattern, year_window=WINDOW,
                                                       errors="coerce"), theirs)
    for other in (ours_category.to_numpy(), ours_u8, ours_s8):
        assert (other == ours.to_numpy()).all()
    share = (ours == 0).mean()
    if lib is not None:
        t_fixed, ours_fixed = fixed_alone(lib, s8, pattern, r)
        assert (ours_fixed == ours_s8).all()

    # Printed back, missing values as missing: an Int32 Series with <NA>
    # against a datetime Series with NaT.
    days = temprix.parse(series, pattern, year_window=WINDOW, errors="coerce")
    stamps = theirs
    t_strftime, printed = best(lambda: stamps.dt.strftime(pandas_format), r)
    t_format, ours_printed = best(lambda: temprix.format(days, "MM/dd/yy"), r)
    assert ours_printed.fillna("-").equals(printed.fillna("-"))

    per = lambda t: f"{t / n * 1e9:8.1f} ns/value"
    print(f"\n{name}: {n} texts like {texts[0]!r}, {share:.0%} naming no date; best of {r}")
    print(f"  parse, object Series          {per(t_series)}")
    print(f"  parse, categorical Series     {per(t_category)}")
    print(f"  parse, U8 array               {per(t_u8)}")
    print(f"  parse, S8 array               {per(t_s8)}")
    print(f"  pandas.to_datetime, Series    {per(t_pandas)}")
    print(f"  format, Int32 Series          {per(t_format)}")
    print(f"  Series.dt.strftime            {per(t_strftime)}")
    rows = [
        ("parse object Series vs pandas.to_datetime", t_pandas / t_series, GOALS["object Series"]),
        ("parse categorical vs pandas.to_datetime", t_pandas / t_category, None),
        ("parse U8 array vs pandas.to_datetime", t_pandas / t_u8, None),
        ("parse S8 array vs pandas.to_datetime", t_pandas / t_s8, GOALS["S8 array"]),
        ("format vs Series.dt.strftime", t_strftime / t_format, GOALS["format"]),
    ]
    ns = lambda t: t / n * 1e9
    for what, ratio, goal in rows:
        print(f"  {what:44s} {ratio:8.1f}x  {'' if goal is None else verdict(ratio, goal)}")
        if goal is None:
            continue
        met = ratio >= goal
        need = f"needs <= {ns(t_pandas) / goal:.1f} ns/value"
        if goal is GOALS["object Series"]:
            # The phases are means over the runs, so they are set against
            # the mean time of a call.
            mean = ns(sum(series_times) / len(series_times))
            rest = mean - phases.held - phases.gather - phases.kernel - phases.wait
            why(met, f"{need}; a call took {mean:.1f} on average: "
                f"GIL held {phases.held:.1f} (references taken and dropped), "
                f"gathering texts {phases.gather:.1f}, C reader {phases.kernel:.1f}, "
                f"waiting for the GIL {phases.wait:.1f}, outside the loop {rest:.1f}")
        elif goal is GOALS["S8 array"]:
            if lib is None:
                why(met, f"{need}; the C reader alone was not measured "
                    "(no libtemprix.so: set TEMPRIX_LIBRARY)")
                continue
            where = ("" if met else ": the C reader alone misses it"
                     if t_pandas / t_fixed < goal else ": parse() adds the rest")
            why(met, f"{need}; the C fixed-width reader alone on the same buffer takes "
                f"{ns(t_fixed):.1f} ({t_pandas / t_fixed:.0f}x), parse() {ns(t_s8):.1f}{where}")
        elif not met:
            why(met, need)


def bench_threads(size, threads, r):
    # Each thread parses a Series of its own, as threads over the partitions
    # of a frame do (one Series shared by all would make every thread write
    # the same objects' reference counts).
    pattern, _, padded, impossible = SETS["mixed"]
    m = max(size // 4, 1)
    columns = [pd.Series(texts_of(m, padded, impossible, seed=k), dtype=object)
               for k in range(threads)]
    calls = [lambda c=c: temprix.parse(c, pattern, year_window=WINDOW) for c in columns]
    with Phases() as one:
        t_one = threaded(calls[:1], r)
    many_runs = []
    with Phases() as many:
        t_many = threaded(calls, r, many_runs)
    ratio = threads * t_one / t_many
    # The machine's own ceiling: the same texts as S8 arrays, read with the
    # GIL released for the whole call.
    s8 = [np.array([t.encode("ascii") for t in c], dtype="S8") for c in columns]
    s8_calls = [lambda c=c: temprix.parse(c, pattern, year_window=WINDOW) for c in s8]
    ceiling = threads * threaded(s8_calls[:1], r) / threaded(s8_calls, r)
    cores = len(os.sched_getaffinity(0))
    print(f"\nthreads: {threads} threads, each parsing a mixed object Series of {m} texts of "
          f"its own, at once, against one ({cores} cores usable)")
    print(f"  one thread  {t_one / m * 1e9:8.1f} ns/value")
    print(f"  {threads} threads   {t_many / m / threads * 1e9:8.1f} ns/value of wall time")
    note = "" if cores >= threads else f" (only {cores} cores here)"
    print(f"  {'throughput of ' + str(threads) + ' threads vs one':44s} {ratio:8.1f}x  "
          f"{verdict(ratio, GOALS['threads'])}{note}")
    print(f"  {'the same on S8 arrays (no GIL at all)':44s} {ceiling:8.1f}x  "
          f"(what this machine gives {threads} threads now)")
    # Only one thread holds the GIL at a time: the threads' GIL-held
    # time, summed, is a floor under their wall time.  What each thread
    # spends without it (gathering and reading) slows too when the threads
    # share the memory system.
    # The share of the runs' wall time that some thread of the object path
    # held the GIL: below 100% it sat idle between them at times.
    bound = t_one / m * 1e9 / many.held if many.held > 0 else float("inf")
    busy = many.held * many.values / (sum(many_runs) * 1e9)
    why(ratio >= GOALS["threads"],
        f"the GIL was held {many.held:.1f} ns a value under {threads} threads "
        f"({one.held:.1f} alone), which bounds them to {bound:.1f}x, and busy "
        f"{busy:.0%} of their wall time; without it each "
        f"thread read a value in {many.gather + many.kernel:.1f} ns "
        f"({one.gather + one.kernel:.1f} alone) and waited {many.wait:.1f} ns for the GIL; "
        f"with no GIL at all the machine gave {ceiling:.1f}x{note}")

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--threads", type=int, default=8)
    args = parser.parse_args()
    lib = library()
    bench_set("mixed", args.size, args.repeat, lib)
    bench_set("padded", args.size, args.repeat, lib)
    bench_threads(args.size, args.threads, args.repeat)


if __name__ == "__main__":
    main()
