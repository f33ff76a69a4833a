"""What pandas users reach for: errors=, missing values as Int32 <NA> / NaT
/ None, to_datetime, nullable and float day numbers, date objects and
tz-aware values, categoricals and the Series.temprix accessor; against
pandas.to_datetime where both hold the date, numpy datetime64 arithmetic,
Python's calendar and the scalar functions."""

import datetime
import zoneinfo

import numpy as np
import pandas as pd
import pytest

import temprix
from test_vector import TEXTS

ORIGIN = datetime.date(1582, 10, 15)


def mixed(n=20_000, seed=4):
    """d.M.yyyy texts, unpadded, about 30% impossible, and missing values."""
    rng = np.random.default_rng(seed)
    days = rng.integers(temprix.day_number(1, 1, 1700), temprix.day_number(12, 31, 2200), n)
    texts = []
    for i, d in enumerate(days.tolist()):
        month, day, year = temprix.to_parts(d)
        if i % 10 < 3:
            day = 31 if month in (4, 6, 9, 11) else 30 if month == 2 else 32
        texts.append(f"{day}.{month}.{year}")
    texts[::97] = [None] * len(texts[::97])
    texts[5::101] = [np.nan] * len(texts[5::101])
    return pd.Series(texts, index=np.arange(n) * 2 + 7, name="born")


def test_errors_coerce_gives_int32_na_and_agrees_with_pandas():
    s = mixed()
    zero = temprix.parse(s, "d.M.yyyy")
    coerced = temprix.parse(s, "d.M.yyyy", errors="coerce")
    assert coerced.dtype == "Int32" and coerced.name == "born"
    assert coerced.index.equals(s.index)
    pd.testing.assert_series_equal(coerced.isna(), (zero == 0).rename("born"))
    assert (coerced.dropna() == zero[zero != 0]).all()
    # pandas reads the same texts (all in 1700-2200, which it holds).
    theirs = pd.to_datetime(s, format="%d.%m.%Y", errors="coerce")
    pd.testing.assert_series_equal(coerced.isna(), theirs.isna())
    ours = temprix.to_datetime(s, "d.M.yyyy", errors="coerce")
    pd.testing.assert_series_equal(ours, theirs)
    assert 0.25 < coerced.isna().mean() < 0.35


def test_errors_coerce_for_arrays_and_index():
    texts = ["12/25/93", "2/30/93", None]
    for values in (texts, np.array(texts, dtype=object)):
        out = temprix.parse(values, errors="coerce")
        assert isinstance(out, np.ma.MaskedArray) and out.dtype == np.int32
        assert out.mask.tolist() == [False, True, True] and out[0] == 150186
    grid = temprix.parse(np.array([["12/25/93", "x"], ["1/1/00", ""]]), errors="coerce")
    assert grid.shape == (2, 2) and grid.mask.tolist() == [[False, True], [False, True]]
    index = pd.Index(texts, name="d")
    out = temprix.parse(index, errors="coerce")
    assert isinstance(out, pd.Series) and out.dtype == "Int32" and out.name == "d"
    assert out.isna().tolist() == [False, True, True]
    assert temprix.parse(index).tolist() == [150186, 0, 0]


@pytest.mark.parametrize("values, label, text", [
    (pd.Series(["12/25/93", None, "2/30/93"], index=["a", "b", "c"]), "'c'", "'2/30/93'"),
    (["12/25/93", "12/25/93x", "x"], "1", "'12/25/93x'"),       # strict: the tail
    (np.array([["12/25/93", "1/1/00"], ["zz", "x"]]), r"\(1, 0\)", "'zz'"),
    (pd.Series(["1/1/00", "13/1/00"], dtype="category"), "1", "'13/1/00'"),
])
def test_errors_raise_names_the_first_bad_label_and_text(values, label, text):
    with pytest.raises(ValueError, match=rf"element {label} is {text}, which names no date"):
        temprix.parse(values, strict=True, errors="raise")
    with pytest.raises(ValueError, match=rf"element {label} is {text}"):
        temprix.to_datetime(values, strict=True)


def test_errors_raise_passes_missing_values_and_refuses_other_words():
    assert temprix.parse(["12/25/93", None, pd.NA, pd.NaT], errors="raise").tolist() == \
        [150186, 0, 0, 0]
    out = temprix.to_datetime(pd.Series(["12/25/93", None]))
    assert out.isna().tolist() == [False, True]
    for function in (temprix.parse, temprix.to_datetime):
        with pytest.raises(ValueError, match="errors must be one of"):
            function(["1/1/93"], errors="ignore")


def test_to_datetime_keeps_every_date_in_arrays_and_refuses_to_lose_one_in_series():
    texts = ["12/25/1600", "12/31/32767", "2/30/93", None]
    out = temprix.to_datetime(texts, errors="coerce")
    assert out.dtype == np.dtype("datetime64[D]")
    np.testing.assert_array_equal(out[:2], np.array(["1600-12-25", "32767-12-31"], "M8[D]"))
    assert np.isnat(out[2:]).all()
    # A Series holds datetime64[ns]: 1677-09-22 to 2262-04-11 only.
    edge = pd.Series(["9/22/1677", "4/11/2262"], index=["x", "y"], name="t")
    got = temprix.to_datetime(edge)
    assert got.name == "t" and got.tolist() == [pd.Timestamp("1677-09-22"), pd.Timestamp("2262-04-11")]
    for errors in ("raise", "coerce"):
        for outside, label in (("9/21/1677", "'x'"), ("4/12/2262", "'y'")):
            s = pd.Series(["1/1/2000", outside], index=["w", label.strip("'")])
            with pytest.raises(pd.errors.OutOfBoundsDatetime, match=rf"element {label} is "
                                                                   rf"'{outside}'.*cannot hold"):
                temprix.to_datetime(s, errors=errors)
    index = temprix.to_datetime(pd.Index(["12/25/93"], name="d"))
    assert isinstance(index, pd.DatetimeIndex) and index.name == "d"


@pytest.mark.parametrize("days", [
    pd.Series([150186, None, -1, temprix.LAST_DAY + 1, 0], dtype="Int32"),
    pd.Series([150186, None, -1, temprix.LAST_DAY + 1, 0], dtype="Int64"),
    pd.Series([150186, np.nan, -1, temprix.LAST_DAY + 1, 0], dtype="float64"),
    np.ma.MaskedArray([150186, 5, -1, temprix.LAST_DAY + 1, 0], mask=[0, 1, 0, 0, 0]),
    [150186, None, -1, temprix.LAST_DAY + 1, 0],
    np.array([150186, pd.NA, -1, temprix.LAST_DAY + 1, 0], dtype=object),
])
def test_format_of_missing_and_outside_days_is_missing(days):
    out = temprix.format(days, "yyyy-MM-dd")
    assert list(out) == ["1993-12-25", None, None, None, "1582-10-15"]
    assert list(temprix.format(days, na="")) == ["12/25/93", "", "", "", "10/15/82"]
    assert np.isnat(temprix.to_datetime64(days)[1:]).all()
    assert temprix.to_datetime64(days)[0] == np.datetime64("1993-12-25")
    if isinstance(days, pd.Series):
        assert isinstance(out, pd.Series) and out.isna().tolist() == [False, True, True, True, False]


def test_format_round_trips_the_missing_values_of_parse():
    s = mixed(5000)
    days = temprix.parse(s, "d.M.yyyy", errors="coerce")
    back = temprix.format(days, "d.M.yyyy")
    pd.testing.assert_series_equal(back.isna(), days.isna())
    kept = ~days.isna()
    assert (back[kept] == s[kept]).all()       # unpadded texts print back as given
    with pytest.raises(TypeError, match="whole numbers"):
        temprix.format(pd.Series([1.5]))


def test_from_datetime64_takes_tz_aware_values_and_date_objects():
    stamps = pd.Series(pd.date_range("1993-12-24 20:00", periods=60, freq="37min", tz="UTC"),
                       index=np.arange(60) + 100)
    tokyo, zone = stamps.dt.tz_convert("Asia/Tokyo"), zoneinfo.ZoneInfo("Asia/Tokyo")
    # The oracle: Python's zoneinfo gives the wall date in the zone.
    wall = [(t.to_pydatetime().astimezone(zone).date() - ORIGIN).days for t in stamps]
    out = temprix.from_datetime64(tokyo)
    assert out.index.equals(stamps.index) and out.tolist() == wall
    assert temprix.from_datetime64(pd.DatetimeIndex(tokyo)).tolist() == wall
    objects = [pd.Timestamp("1993-12-25 23:00", tz="America/New_York"), datetime.date(1993, 12, 25),
               datetime.datetime(1582, 10, 16, 5), pd.NaT, None, np.nan,
               np.datetime64("2000-01-01T10", "h"), datetime.date(1582, 10, 15)]
    want = [150186, 150186, 1, 0, 0, 0, 152384, 0]
    assert temprix.from_datetime64(objects).tolist() == want
    assert temprix.from_datetime64(pd.Series(objects, dtype=object)).tolist() == want
    assert temprix.from_datetime64(pd.Timestamp("1993-12-25 10:00"))[()] == 150186
    assert temprix.from_datetime64(datetime.date(1993, 12, 25))[()] == 150186
    assert temprix.from_datetime64(pd.NaT)[()] == 0
    with pytest.raises(TypeError, match="element 1 is str"):
        temprix.from_datetime64([datetime.date(1993, 1, 1), "1993-01-01"])


def test_categoricals_are_read_by_their_categories():
    texts = TEXTS[:3000] + [None] * 50
    cat = pd.Series(texts, dtype="category", index=np.arange(len(texts))[::-1])
    plain = pd.Series(texts, dtype=object, index=cat.index)
    for errors in ("zero", "coerce"):
        for fmt in (None, "dd.MM.yyyy"):
            pd.testing.assert_series_equal(temprix.parse(cat, fmt, errors=errors),
                                           temprix.parse(plain, fmt, errors=errors))
    assert temprix.parse(pd.Categorical(texts)).tolist() == temprix.parse(texts).tolist()
    assert temprix.parse(pd.CategoricalIndex(texts)).tolist() == temprix.parse(texts).tolist()
    with pytest.raises(TypeError, match="categories of dtype int64"):
        temprix.parse(pd.Series([1, 2], dtype="category"))


def test_the_series_accessor():
    s = pd.Series(["25.12.1993", "31.02.1993", None], name="born")
    pd.testing.assert_series_equal(s.temprix.parse(format="dd.MM.yyyy"),
                                   temprix.parse(s, "dd.MM.yyyy"))
    pd.testing.assert_series_equal(s.temprix.to_datetime(format="dd.MM.yyyy", errors="coerce"),
                                   temprix.to_datetime(s, "dd.MM.yyyy", errors="coerce"))
    days = s.temprix.parse(format="dd.MM.yyyy", errors="coerce")
    assert days.temprix.format("yyyy-MM-dd").tolist() == ["1993-12-25", None, None]
    stamps = pd.Series(pd.to_datetime(["1993-12-25 10:00", None]))
    assert stamps.temprix.from_datetime64().tolist() == [150186, 0]


@pytest.mark.parametrize("empty", [[], np.array([], "U8"), pd.Series([], dtype=object),
                                   pd.Series([], dtype="string"), pd.Index([], dtype=object),
                                   pd.Series([], dtype="category")])
def test_empty_inputs(empty):
    for errors in ("zero", "coerce", "raise"):
        assert len(temprix.parse(empty, "dd.MM.yyyy", errors=errors)) == 0
    assert len(temprix.to_datetime(empty, errors="coerce")) == 0
    days = temprix.parse(empty, errors="coerce")
    assert len(temprix.format(days)) == 0 and len(temprix.to_datetime64(days)) == 0
    assert len(temprix.from_datetime64(temprix.to_datetime64(days))) == 0
    assert temprix.from_datetime64([]).dtype == np.int32


@pytest.mark.parametrize("order", ["temprix first", "pandas first"])
def test_the_accessor_is_registered_whichever_comes_first(order):
    # In a fresh interpreter: import temprix imports no pandas, and the
    # accessor is there once pandas is loaded, in either order.
    import subprocess
    import sys
    imports = ("import temprix, sys; assert 'pandas' not in sys.modules; import pandas as pd"
               if order == "temprix first" else "import pandas as pd, temprix")
    code = f"{imports}; print(pd.Series(['25.12.1993']).temprix.parse('dd.MM.yyyy').tolist())"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout == "[150186]\n" and out.stderr == ""
