"""to_datetime64 and from_datetime64 against Python's calendar and numpy's
own datetime64 arithmetic at [D]: every unit, multipliers, values at the
ends of int64, and the shapes of the results."""

import datetime
import random
from fractions import Fraction

import numpy as np
import pandas as pd
import pytest

import temprix

ORIGIN = datetime.date(1582, 10, 15)       # day number 0
EPOCH = datetime.datetime(1970, 1, 1)
INT64 = np.iinfo(np.int64)

# Ticks a second of each unit finer than a day.
PER_SECOND = {"h": Fraction(1, 3600), "m": Fraction(1, 60), "s": Fraction(1),
              "ms": Fraction(10**3), "us": Fraction(10**6), "ns": Fraction(10**9),
              "ps": Fraction(10**12), "fs": Fraction(10**15), "as": Fraction(10**18)}


def day_number_of(date):
    """0 outside 16 October 1582 .. 31 December 9999 (Python's calendar)."""
    return max((date - ORIGIN).days, 0)


def test_round_trip_against_python_calendar():
    last_python = (datetime.date(9999, 12, 31) - ORIGIN).days
    rng = np.random.default_rng(3)
    days = np.concatenate([rng.integers(1, last_python + 1, 5000), [1, last_python]])
    got = temprix.to_datetime64(days)
    assert got.dtype == np.dtype("datetime64[D]")
    want = np.array([ORIGIN + datetime.timedelta(days=int(d)) for d in days], dtype="datetime64[D]")
    np.testing.assert_array_equal(got, want)
    np.testing.assert_array_equal(temprix.from_datetime64(got), days.astype(np.int32))

    edge = temprix.to_datetime64([0, -1, temprix.LAST_DAY, temprix.LAST_DAY + 1, 2**31 - 1])
    assert np.isnat(edge[[0, 1, 3, 4]]).all()
    assert edge[2] == np.datetime64("32767-12-31")
    assert list(temprix.from_datetime64(edge)) == [0, 0, temprix.LAST_DAY, 0, 0]


def fine_ticks(unit, count, rng):
    """Ticks of [count unit] over all of int64 and over the years 1 to 9999
    (each cut to int64), with the values around midnight of some days."""
    per_day = PER_SECOND[unit] * 86400 / count            # ticks of the dtype a day
    lo = (datetime.datetime(1, 1, 1) - EPOCH).days
    hi = (datetime.datetime(9999, 12, 31) - EPOCH).days
    values = [INT64.min + 1, INT64.max, -1, 0, 1]
    for _ in range(300):
        values.append(rng.randint(INT64.min + 1, INT64.max))
        day = rng.randint(lo, hi)
        midnight = (day * per_day).__floor__()
        values += [midnight - 1, midnight, midnight + 1, midnight + rng.randint(0, 10**6)]
    return [v for v in values if INT64.min < v <= INT64.max]


@pytest.mark.parametrize("unit", list(PER_SECOND))
@pytest.mark.parametrize("count", [1, 7, 1000, 2**31 - 1])
def test_fine_units_against_python_datetime(unit, count):
    # The oracle: the value in microseconds (floored, in Python's exact
    # integers), added to 1970 by datetime, whose date floors the time.
    rng = random.Random(f"{unit}{count}")
    ticks = fine_ticks(unit, count, rng)
    got = temprix.from_datetime64(np.array(ticks, dtype=f"datetime64[{count}{unit}]"))
    checked = 0
    for v, day in zip(ticks, got.tolist()):
        microseconds = (Fraction(v * count) * 10**6 / PER_SECOND[unit]).__floor__()
        try:
            date = (EPOCH + datetime.timedelta(microseconds=microseconds)).date()
        except OverflowError:                      # outside the years 1 to 9999
            continue
        assert day == day_number_of(date), (v, date)
        checked += 1
    assert checked > 300


@pytest.mark.parametrize("unit, count", [("Y", 1), ("Y", 10), ("M", 1), ("M", 3), ("W", 1),
                                         ("D", 1), ("D", 3), ("h", 1), ("h", 7), ("m", 1),
                                         ("s", 1), ("ms", 1), ("us", 1), ("ns", 1)])
def test_against_numpy_at_days(unit, count):
    # numpy's own conversion to [D] is exact away from the ends of int64; the
    # days run past both ends of the range, where the result must be 0, as
    # far as the dtype reaches.
    dtype = f"datetime64[{count}{unit}]"
    epoch = temprix.day_number(1, 1, 1970)
    per_day = PER_SECOND[unit] * 86400 / count if unit in PER_SECOND else Fraction(1, 1)
    reach = min(10**8, int(INT64.max / per_day) - 2)     # days from 1970 the dtype holds
    rng = np.random.default_rng(11)
    days = rng.integers(max(-reach, -epoch - 200_000), min(reach, temprix.LAST_DAY - epoch + 200_000),
                        4000)
    # Values of the dtype at or after those days' midnights.
    values = (days.astype("datetime64[D]").astype(dtype)
              + (np.arange(days.size) % 5).astype(f"timedelta64[{count}{unit}]"))
    want = values.astype("datetime64[D]").astype(np.int64) + epoch
    want = np.where((want >= 1) & (want <= temprix.LAST_DAY), want, 0)
    assert (want > 0).sum() > 1000
    np.testing.assert_array_equal(temprix.from_datetime64(values), want)


@pytest.mark.parametrize("values, expected", [
    # numpy's own conversion wraps these (141374 and 248177/248178).
    (np.array([50505469855533109], "M8[Y]"), [0]),
    (np.array([pd.Timestamp.min.value, pd.Timestamp.max.value], "M8[ns]"),
     [34675, temprix.day_number(4, 11, 2262)]),
    (np.array(["1677-09-22"], "M8[D]").astype("M8[ns]"), [34676]),
    (np.array([INT64.min + 1, INT64.max], "M8[D]"), [0, 0]),
    (np.array([INT64.min + 1, INT64.max], "M8[Y]"), [0, 0]),
    (np.array([INT64.min + 1, INT64.max], "M8[M]"), [0, 0]),
    (np.array([INT64.min + 1, INT64.max], "M8[W]"), [0, 0]),
    # the first and last days, each side
    (np.array(["1582-10-15T23:59:59", "1582-10-16", "32767-12-31T23:59", "32768-01-01"], "M8[s]"),
     [0, 1, temprix.LAST_DAY, 0]),
    (np.array(["1582", "1583", "32767", "32768"], "M8[Y]"),
     [0, temprix.day_number(1, 1, 1583), temprix.day_number(1, 1, 32767), 0]),
    (np.array(["1582-10", "1582-11", "32767-12"], "M8[M]"),
     [0, temprix.day_number(11, 1, 1582), temprix.day_number(12, 1, 32767)]),
    (np.array(["1970-01-01"], "M8[D]"), [temprix.day_number(1, 1, 1970)]),
    (np.array([-1, 0], "M8[as]"), [temprix.day_number(12, 31, 1969), temprix.day_number(1, 1, 1970)]),
    (np.array([INT64.min, -3600 * 10**15], "M8[fs]"), [0, temprix.day_number(12, 31, 1969)]),
    (np.array(["NaT", "NaT"], "M8"), [0, 0]),                       # no unit: NaT only
    (np.array(["1993-12-25T10:00"], ">M8[m]"), [150186]),           # byte-swapped
])
def test_landmarks(values, expected):
    assert temprix.from_datetime64(values).tolist() == expected


def test_shapes_series_and_refusals():
    values = np.array(["1993-12-25T23:59:59", "NaT", "1969-12-31T12:00"], dtype="datetime64[s]")
    grid = np.stack([values, values])[:, ::2]
    assert temprix.from_datetime64(grid).tolist() == [[150186, 141426]] * 2
    assert temprix.from_datetime64(np.datetime64("1993-12-25")).shape == ()
    s = pd.Series(pd.to_datetime(["1993-12-25 10:00", None]), index=["a", "b"], name="t")
    out = temprix.from_datetime64(s)
    assert out.name == "t" and list(out.index) == ["a", "b"] and list(out) == [150186, 0]
    with pytest.raises(TypeError, match="datetime64"):
        temprix.from_datetime64(np.array([1, 2]))


def test_scalars_give_zero_dimensional_results():
    # As parse of a 0-d array gives a 0-d array.
    assert temprix.parse(np.array("12/25/93")).shape == ()
    for result, value in [(temprix.format(150186), "12/25/93"),
                          (temprix.format(np.int32(150186)), "12/25/93"),
                          (temprix.to_datetime64(150186), np.datetime64("1993-12-25")),
                          (temprix.to_datetime64(0), np.datetime64("NaT"))]:
        assert isinstance(result, np.ndarray) and result.shape == ()
        assert result[()] == value or (np.isnat(value) and np.isnat(result[()]))
