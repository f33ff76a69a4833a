"""The scalar functions' handling of Python types: text as str (latin-1),
bytes and None; integers checked against the C widths, never wrapped."""

import datetime

import numpy as np
import pytest

import temprix

DAY_ARGS = [("todate", "day"), ("to_parts", "day"), ("weekday", "day"),
            ("day_name", "day"), ("year_of", "day")]
PART_CALLS = [("day_number", ("month", "day", "year")), ("format_parts", ("month", "day", "year")),
              ("days_in_month", ("month", "year")), ("is_leap_year", ("year",))]


def test_text_reading(cases):
    # The rule every way in that takes strings shares (tests/cases/string_cases.h).
    for row in cases["string_texts"]:
        text, what = row["text"], row["what"]
        strict = row["lenient"] if row["strict"] == "ok" else 0
        assert temprix.tojul(text) == row["lenient"], what
        assert temprix.tojul_strict(text) == strict, what
        try:
            encoded = text.encode("latin-1")
        except UnicodeEncodeError:
            continue
        assert temprix.tojul(encoded) == row["lenient"], what
        assert temprix.tojul_strict(encoded) == strict, what


def test_strict_reading_takes_text_after_a_nul_for_text_after_the_date():
    # The lenient reading ends at the NUL, as C does; the strict one allows
    # nothing after the date, and the NUL and what follows are after it.
    assert temprix.tojul_strict("12/25/93") == 150186
    for text in ("12/25/93\x00xyz", "12/25/93\x00", b"12/25/93\x00xyz", "\x0012/25/93"):
        assert temprix.tojul_strict(text) == 0, text
        assert temprix.tojul(text) == (0 if text[:1] in ("\x00", b"\x00") else 150186), text
    assert temprix.tojul_strict("12/25/93xyz") == 0
    assert temprix.tojul_strict("12/25/93\u20ac") == 0


def test_text_subclasses_and_none():
    assert temprix.tojul(np.str_("12/25/93")) == 150186
    assert temprix.tojul(np.bytes_(b"12/25/93")) == 150186
    assert temprix.tojul(None) == 0 and temprix.tojul_strict(None) == 0
    assert temprix.last_day_of_month(None) == (None, 0)


@pytest.mark.parametrize("function", ["tojul", "tojul_strict", "last_day_of_month"])
@pytest.mark.parametrize("value", [93, 1.5, bytearray(b"12/25/93"), ["12/25/93"]])
def test_text_wrong_type(function, value):
    with pytest.raises(TypeError, match=rf"{function}\(\): argument 'text' must be str, bytes"):
        getattr(temprix, function)(value)


@pytest.mark.parametrize("function, name", DAY_ARGS)
def test_day_argument_width(function, name):
    f = getattr(temprix, function)
    f(2**31 - 1)
    f(-2**31)
    for value in (2**31, -2**31 - 1, 2**64):
        with pytest.raises(OverflowError, match=rf"{function}\(\): argument '{name}' = {value}"):
            f(value)
    for value in (1.0, "1", None):
        with pytest.raises(TypeError, match=rf"argument '{name}' must be an integer"):
            f(value)


@pytest.mark.parametrize("function, names", PART_CALLS)
def test_part_arguments_width(function, names):
    f = getattr(temprix, function)
    for i, name in enumerate(names):
        args = [1] * len(names)
        args[i] = 32767
        f(*args)
        args[i] = -32768
        f(*args)
        for value in (32768, -32769):
            args[i] = value
            with pytest.raises(OverflowError, match=rf"argument '{name}' = {value} does not fit"):
                f(*args)
        args[i] = 2.0
        with pytest.raises(TypeError, match=rf"argument '{name}' must be an integer, not float"):
            f(*args)


def test_integer_like_arguments():
    # numpy integers and bool pass through __index__, as in the rest of Python
    assert temprix.day_number(np.int16(12), np.int64(25), np.uint16(1993)) == 150186
    assert temprix.todate(np.int32(150186)) == "12/25/93"
    assert temprix.weekday(True) == 1
    with pytest.raises(OverflowError):
        temprix.todate(np.int64(2**40))


def test_keywords_and_arity():
    assert temprix.day_number(year=1993, month=12, day=25) == 150186
    assert temprix.tojul(text="12/25/93") == 150186
    with pytest.raises(TypeError, match="missing required argument 'year'"):
        temprix.day_number(12, 25)
    with pytest.raises(TypeError, match="takes 1 argument"):
        temprix.todate(1, 2)
    with pytest.raises(TypeError, match="unexpected keyword argument 'days'"):
        temprix.todate(days=1)
    with pytest.raises(TypeError, match="multiple values for argument 'day'"):
        temprix.todate(1, day=1)


def test_last_day_of_month_keeps_the_type_and_long_text():
    assert temprix.last_day_of_month(b"2/1/93") == (b"02/28/93", 149886)
    long_text = "2/1/93" + "x" * 200          # longer than the library's text maximum
    assert temprix.last_day_of_month(long_text) == ("02/28/93", 149886)
    bad = "2/30/93" + "y" * 200
    result = temprix.last_day_of_month(bad)
    assert result == (bad, 0) and result[0] is bad


def test_sweep_against_datetime():
    # Day numbers through year 9999, against Python's own calendar; the walk
    # checks that it went all the way.
    origin = datetime.date(1582, 10, 15)
    last = (datetime.date(9999, 12, 31) - origin).days
    temprix.set_short_date("yyyy-MM-dd", "-")
    visited = 0
    for day in range(1, last + 1, 97):
        expected = origin + datetime.timedelta(days=day)
        assert temprix.to_parts(day) == (expected.month, expected.day, expected.year)
        assert temprix.day_number(expected.month, expected.day, expected.year) == day
        assert temprix.todate(day) == expected.isoformat()
        assert temprix.tojul(expected.isoformat()) == day
        assert temprix.weekday(day) == (expected.weekday() - 4) % 7
        assert temprix.day_name(day) == expected.strftime("%A")
        visited += 1
    assert visited == (last - 1) // 97 + 1 and day > last - 97
