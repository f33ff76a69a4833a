#!/usr/bin/python3
"""temprix.parse and temprix.format against pandas and datetime.strptime on
the same values: SIZE "MM/dd/yy" texts (random dates of 1950-2049, one in
thirty impossible, such as 02/30/93), as a pandas object Series, a numpy U8
array and a numpy S8 array.  Prints the time per value of each and the
ratios against the goals (parse of an object Series >= 30x and of an S8
array >= 100x faster than pandas.to_datetime with an explicit format).

pandas.to_datetime reads no bytes (an S8 array gives NaT throughout), so
the S8 row is compared with pandas on the same values as str, its fastest
input; the cost of decoding them first is printed beside it.

Usage: /usr/bin/python3 python/bench.py [--size N] [--repeat R]
(PYTHONPATH must reach the built module, see docs/python.md.)"""

import argparse
import datetime
import os
import sys
import time

import numpy as np
import pandas as pd

# This folder holds the package's source without its compiled part: import
# the installed or built one instead (PYTHONPATH or the venv).
_here = os.path.dirname(os.path.abspath(__file__))
sys.path[:] = [p for p in sys.path if os.path.abspath(p or ".") != _here]
import temprix  # noqa: E402

FORMAT = "%m/%d/%y"


def values(size, seed=1993):
    rng = np.random.default_rng(seed)
    start = datetime.date(1950, 1, 1).toordinal()
    ordinals = rng.integers(start, datetime.date(2049, 12, 31).toordinal() + 1, size)
    texts = [datetime.date.fromordinal(int(o)).strftime(FORMAT) for o in ordinals]
    for i in range(0, size, 30):      # impossible dates of the same shape
        texts[i] = "02/30/" + texts[i][-2:]
    return texts


def best(function, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        result = function()
        times.append(time.perf_counter() - start)
    return min(times), result


def strptime_loop(texts):
    out = []
    for t in texts:
        try:
            out.append(datetime.datetime.strptime(t, FORMAT))
        except ValueError:
            out.append(None)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    n, r = args.size, args.repeat

    texts = values(n)
    series = pd.Series(texts, dtype=object)
    u8 = np.array(texts, dtype="U8")
    s8 = np.array([t.encode("ascii") for t in texts], dtype="S8")

    t_pandas, pandas_result = best(
        lambda: pd.to_datetime(series, format=FORMAT, errors="coerce"), r)
    t_pandas_u8, _ = best(lambda: pd.to_datetime(u8, format=FORMAT, errors="coerce"), r)
    t_decode, _ = best(lambda: pd.Series(s8).str.decode("ascii"), r)
    t_strptime, _ = best(lambda: strptime_loop(texts), 1)
    t_series, ours = best(lambda: temprix.parse(series), r)
    t_u8, ours_u8 = best(lambda: temprix.parse(u8), r)
    t_s8, ours_s8 = best(lambda: temprix.parse(s8), r)

    # The same values, read the same way: equal results on every form, and
    # the same dates rejected as pandas rejects (the centuries differ: pandas
    # puts 00-68 in 2000-2068, temprix in the base century, 1900, which
    # makes 02/29/00 a date only for pandas).
    assert (ours.to_numpy() == ours_u8).all() and (ours_u8 == ours_s8).all()
    same_rule = series.to_numpy() != "02/29/00"
    assert ((ours.to_numpy() == 0) == pandas_result.isna().to_numpy())[same_rule].all()

    days = ours.to_numpy()
    stamps = pandas_result
    t_strftime, _ = best(lambda: stamps.dt.strftime(FORMAT), r)
    t_format, _ = best(lambda: temprix.format(days), r)

    per = lambda t: f"{t / n * 1e9:9.1f} ns/value"
    print(f"{n} values, best of {r} (strptime loop: one run)")
    print(f"parse, object Series       {per(t_series)}")
    print(f"parse, U8 array            {per(t_u8)}")
    print(f"parse, S8 array            {per(t_s8)}")
    print(f"pandas.to_datetime, Series {per(t_pandas)}")
    print(f"pandas.to_datetime, U8     {per(t_pandas_u8)}")
    print(f"  decoding S8 for pandas   {per(t_decode)}")
    print(f"datetime.strptime loop     {per(t_strptime)}")
    print(f"format, int32 array        {per(t_format)}")
    print(f"Series.dt.strftime         {per(t_strftime)}")
    rows = [
        ("parse object Series vs pandas.to_datetime", t_pandas / t_series, 30),
        ("parse U8 array vs pandas.to_datetime(U8)", t_pandas_u8 / t_u8, None),
        ("parse S8 array vs pandas.to_datetime", t_pandas / t_s8, 100),
        ("parse object Series vs strptime loop", t_strptime / t_series, None),
        ("parse S8 array vs strptime loop", t_strptime / t_s8, None),
        ("format vs Series.dt.strftime", t_strftime / t_format, None),
    ]
    for what, ratio, goal in rows:
        verdict = "" if goal is None else f"  goal >= {goal}x: {'met' if ratio >= goal else 'NOT met'}"
        print(f"{what:44s} {ratio:7.1f}x{verdict}")


if __name__ == "__main__":
    main()
