"""Per-call formats: parse and format with format= and year_window= give
what the scalar functions give under the same shared settings, and read
and write no shared setting; concurrent changes of the shared settings do
not reach them."""

import random
import threading
import time

import numpy as np
import pandas as pd
import pytest

import temprix
from test_vector import TEXTS

# Every order, both widths of every field, several separators.
PATTERNS = ["MM/dd/yy", "M/d/yyyy", "dd.MM.yyyy", "d.M.yy", "yyyy-MM-dd", "yy-M-d",
            "dd/MM/yy", "MM-dd-yyyy", "d M yyyy", "yyyy.M.dd"]
WINDOWS = [None, 1500, 1950, 2000, 9900]


def texts_for(pattern, seed, n=3000):
    """Real dates printed under the pattern with and without padding,
    two-digit years, impossible dates and the random mix of test_vector."""
    rng = random.Random(seed)
    separator = next(c for c in pattern if c not in "Mdy")
    order = [field[0] for field in pattern.split(separator)]
    out = []
    for _ in range(n):
        fields = {"M": rng.randint(0, 13), "d": rng.randint(0, 32),
                  "y": rng.choice([rng.randint(0, 99), rng.randint(1500, 2100)])}
        out.append(separator.join(str(fields[k]) for k in order))
    return out + rng.sample(TEXTS, 2000)


def shared(pattern, window):
    """The shared settings as the per-call format names them."""
    temprix.set_short_date(pattern, None)
    temprix.set_year_window(1900 if window is None else window)


@pytest.mark.parametrize("pattern", PATTERNS)
def test_parse_with_a_format_equals_the_scalar_under_the_same_settings(pattern):
    texts = texts_for(pattern, pattern)
    for window in WINDOWS:
        for strict in (False, True):
            shared(pattern, window)
            scalar = temprix.tojul_strict if strict else temprix.tojul
            expected = np.array([scalar(t) for t in texts], dtype=np.int32)
            assert (expected != 0).sum() > 500
            # Each form against the scalar over the texts the form holds: a
            # 'U' array holds them without their trailing NULs (numpy's
            # padding), and pandas' categoricals take "x\0z" and "x" for one
            # category (its hashing ends at the NUL).
            forms = (texts, np.array(texts), np.array(texts, dtype=object),
                     pd.Series(texts, dtype="category"))
            wants = [np.array([scalar(t) for t in list(form)], dtype=np.int32) for form in forms]
            # Other shared settings meanwhile: the call must not read them.
            temprix.set_short_date("dd/MM/yy", "/")
            temprix.set_year_window(1700)
            for form, want in zip(forms, wants):
                got = np.asarray(temprix.parse(form, pattern, strict=strict, year_window=window))
                np.testing.assert_array_equal(got, want, err_msg=f"{pattern} {window} {strict}")
            # ... nor change them.
            assert temprix.todate(150186) == "25/12/93" and temprix.year_window() == 1700


@pytest.mark.parametrize("window", [1500, 1950, 2049])
def test_a_window_alone_takes_the_shared_pattern(window):
    texts = texts_for("d.M.yy", window)
    temprix.set_short_date("d.M.yy", ".")
    temprix.set_year_window(window)
    expected = [temprix.tojul(t) for t in texts]
    temprix.set_year_window(1900)
    assert temprix.parse(texts, year_window=window).tolist() == expected
    assert temprix.year_window() == 1900


def test_format_with_a_format_equals_todate_under_the_same_settings():
    days = np.concatenate([np.random.default_rng(5).integers(0, temprix.LAST_DAY + 1, 5000),
                           [0, 1, temprix.LAST_DAY]])
    for pattern in PATTERNS:
        shared(pattern, None)
        expected = [temprix.todate(int(d)) for d in days]
        temprix.set_short_date("dd/MM/yy", "/")
        assert temprix.format(days, pattern).tolist() == expected, pattern
        assert temprix.todate(150186) == "25/12/93"


@pytest.mark.parametrize("call, message", [
    (lambda: temprix.parse(["1/1/93"], "MMM/dd/yy"), r"format 'MMM/dd/yy' names no date"),
    (lambda: temprix.parse(["1/1/93"], "hello"), r"format 'hello' names no date"),
    (lambda: temprix.parse(["1/1/93"], ""), r"format '' names no date"),
    (lambda: temprix.parse(["1/1/93"], "dd\u00b7MM\u00b7yyyy"), r"names no date"),
    (lambda: temprix.parse(["1/1/93"], "dd.MM.yyyy\x00"), r"names no date"),
    (lambda: temprix.format([1], "yyyyMMdd"), r"format 'yyyyMMdd' names no date"),
    (lambda: temprix.parse(["1/1/93"], year_window=1499), r"year_window 1499 is outside 1500"),
    (lambda: temprix.parse(["1/1/93"], "MM/dd/yy", year_window=9901), r"outside 1500 to 9900"),
    (lambda: temprix.parse(["1/1/93"], "MM/dd/yy", year_window=0), r"outside 1500 to 9900"),
])
def test_formats_and_windows_that_are_refused(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_a_window_alone_needs_a_shared_pattern_that_names_a_date():
    temprix._native._set_profile("MMM/dd/yy", "/")        # a profile may hold it
    with pytest.raises(ValueError, match="year_window without format needs"):
        temprix.parse(["12/25/93"], year_window=1950)
    assert temprix.parse(["12/25/93"], "MM/dd/yy", year_window=1950).tolist() == [150186]
    with pytest.raises(TypeError, match="'format' must be str, bytes or None"):
        temprix.parse(["12/25/93"], True)                  # the old positional strict


def test_per_call_formats_ignore_a_thread_changing_the_shared_settings():
    texts = np.array(["01.02.1993", "13.01.1993", "12/25/93"] * 3000, dtype=object)
    expected = [temprix.day_number(2, 1, 1993), temprix.day_number(1, 13, 1993), 0] * 3000
    days = np.full(5000, 150186)
    stop = threading.Event()

    def flip():
        i = 0
        while not stop.is_set():
            temprix.set_short_date(["MM/dd/yy", "yyyy-MM-dd"][i % 2], None)
            temprix.set_year_window([1900, 1950][i % 2])
            i += 1

    flipper = threading.Thread(target=flip)
    flipper.start()
    try:
        start = time.monotonic()
        while time.monotonic() - start < 1.0:
            assert temprix.parse(texts, "dd.MM.yyyy").tolist() == expected
            assert set(temprix.format(days, "d.M.yyyy").tolist()) == {"25.12.1993"}
    finally:
        stop.set()
        flipper.join()


def test_two_columns_in_two_formats():
    df = pd.DataFrame({"born": ["25.12.1993", "1.2.1960", "31.4.1970"],
                       "hired": ["12/25/13", "02/01/99", "13/01/99"]})
    born = temprix.parse(df["born"], "d.M.yyyy")
    hired = temprix.parse(df["hired"], "MM/dd/yy", year_window=1950)
    assert born.tolist() == [150186, temprix.day_number(2, 1, 1960), 0]
    assert hired.tolist() == [temprix.day_number(12, 25, 2013), temprix.day_number(2, 1, 1999), 0]
