"""The vectorised functions against the scalar ones: parse against tojul
and tojul_strict on a large random mix of texts in every accepted form,
format against todate, and the datetime64 conversions against Python's
calendar."""

import datetime
import random
import threading

import numpy as np
import pandas as pd
import pytest

import temprix

SETTINGS = [  # (pattern, separator, century)
    (None, None, 19),
    ("dd.MM.yyyy", ".", 19),
    ("yy/MM/dd", "/", 20),
    ("d\u00b7M\u00b7yy", "\u00b7", 15),    # a latin-1 separator
]


def random_texts(n, seed):
    """Valid dates, impossible ones and garbage, as str: digits runs of
    every length, every separator kind, latin-1 and wider characters, NULs."""
    rng = random.Random(seed)
    # U+0131 and U+012F have the low bytes of "1" and "/": a narrowing that
    # dropped the high bits would read them as such.
    pieces = ["/", ".", "-", " ", "\u00b7", "x", "\u00e9", "\u20ac", "\x00", "", "+",
              "\u0131", "\u012f"]
    out = []
    for i in range(n):
        shape = i % 5
        if shape == 0:        # a plausible date in some order
            fields = [str(rng.randint(0, 13)), str(rng.randint(0, 32)),
                      str(rng.choice([rng.randint(0, 99), rng.randint(1500, 2100),
                                      rng.randint(100, 999), rng.randint(0, 40000)]))]
            rng.shuffle(fields)
            sep = rng.choice(["/", ".", "-", "\u00b7"])
            out.append(sep.join(fields))
        elif shape == 1:      # a real date in the form of one of SETTINGS, then a tail
            d = datetime.date(1583, 1, 1) + datetime.timedelta(days=rng.randint(0, 180_000))
            year = d.year % 100 if rng.random() < .5 else d.year
            text = rng.choice([f"{d.month}/{d.day}/{year}", f"{d.day:02}.{d.month:02}.{year}",
                               f"{year:02}/{d.month:02}/{d.day:02}",
                               f"{d.day}\u00b7{d.month}\u00b7{year}"])
            tail = rng.choice(["", "", "", "x", "\u00e9", "\u20ac", "\x00z", " ", "\u0131"])
            out.append(text + tail)
        elif shape == 2:      # long digit runs
            out.append("/".join("9" * rng.randint(0, 14) for _ in range(rng.randint(1, 4))))
        else:                 # garbage
            out.append("".join(rng.choice(pieces + list("0123456789"))
                               for _ in range(rng.randint(0, 12))))
    return out


TEXTS = random_texts(30_000, seed=13)


def latin1(texts):
    return [t.encode("latin-1") for t in texts if all(ord(c) < 256 for c in t)]


def apply(settings):
    pattern, separator, century = settings
    temprix.set_short_date(pattern, separator)
    temprix.set_base_century(century)


@pytest.mark.parametrize("settings", SETTINGS)
@pytest.mark.parametrize("strict", [False, True])
def test_parse_equals_scalar_for_every_form(settings, strict):
    apply(settings)
    scalar = temprix.tojul_strict if strict else temprix.tojul
    expected = np.array([scalar(t) for t in TEXTS], dtype=np.int32)
    assert (expected != 0).sum() > 300 and (expected == 0).sum() > 1000   # a real mix

    forms = {
        "list": TEXTS,
        "tuple": tuple(TEXTS),
        "object array": np.array(TEXTS, dtype=object),
        "U array": np.array(TEXTS),
        "Series": pd.Series(TEXTS),
        "string Series": pd.Series(TEXTS, dtype="string"),
    }
    for name, values in forms.items():
        got = temprix.parse(values, strict=strict)
        got = got.to_numpy() if isinstance(got, pd.Series) else got
        assert got.dtype == np.int32, name
        np.testing.assert_array_equal(got, expected, err_msg=name)

    encoded = latin1(TEXTS)
    expected_bytes = np.array([scalar(b) for b in encoded], dtype=np.int32)
    for name, values in {"bytes list": encoded, "S array": np.array(encoded),
                         "bytes Series": pd.Series(encoded)}.items():
        got = temprix.parse(values, strict=strict)
        got = got.to_numpy() if isinstance(got, pd.Series) else got
        np.testing.assert_array_equal(got, expected_bytes, err_msg=name)


def test_array_layouts():
    u = np.array(TEXTS[:6000]).reshape(60, 100)
    expected = np.array([temprix.tojul(t) for t in TEXTS[:6000]], dtype=np.int32).reshape(60, 100)
    for name, values in {"2-D": u, "Fortran": np.asfortranarray(u), "strided": u[:, ::3],
                         "big-endian": u.astype(u.dtype.newbyteorder(">")),
                         "S strided": np.array(latin1(TEXTS[:6000]))[::7]}.items():
        want = (np.array([temprix.tojul(x) for x in values.ravel()], dtype=np.int32)
                .reshape(values.shape))
        got = temprix.parse(values)
        assert got.shape == values.shape, name
        np.testing.assert_array_equal(got, want, err_msg=name)
    np.testing.assert_array_equal(temprix.parse(u), expected)


def test_wide_records():
    # Records wider than the block the U path converts in, and an S record
    # as wide, still read whole.
    texts = ["12/25/" + "0" * 40_000 + "93", "1/1/2000" + "x" * 40_000, "1" * 40_010]
    for values in (np.array(texts), np.array([t.encode() for t in texts]), texts):
        assert list(temprix.parse(values)) == [temprix.tojul(t) for t in texts]
    # Long and short texts in turn: the object path's blocks end early.
    mixed = [t for i in range(40) for t in ("1" * 9000 + str(i), "12/%d/93" % (i % 33))]
    for strict in (False, True):
        scalar = temprix.tojul_strict if strict else temprix.tojul
        assert list(temprix.parse(mixed, strict=strict)) == [scalar(t) for t in mixed]


def test_missing_values_and_empty_inputs():
    values = [None, float("nan"), np.nan, np.float32("nan"), pd.NA, "12/25/93", b"1/1/2000"]
    assert list(temprix.parse(values)) == [0, 0, 0, 0, 0, 150186, 152384]
    assert list(temprix.parse(np.array(values, dtype=object))) == [0, 0, 0, 0, 0, 150186, 152384]
    assert list(temprix.parse(pd.Series([None, np.nan]))) == [0, 0]   # float Series of NaN
    for empty in ([], np.array([], dtype="U8"), np.array([], dtype="S8"),
                  np.array([], dtype=object), pd.Series([], dtype=object)):
        assert len(temprix.parse(empty)) == 0


@pytest.mark.parametrize("values, index, type_name", [
    (["12/25/93", 5], 1, "int"),
    (np.array(["1/1/93", None, 1.5], dtype=object), 2, "float"),
    (["1/1/93", "1/1/94", datetime.date(1993, 1, 1)], 2, "datetime.date"),
    (pd.Series([1, 2]), 0, "int"),
    ([bytearray(b"1/1/93")], 0, "bytearray"),
])
def test_wrong_element_types_name_their_index(values, index, type_name):
    with pytest.raises(TypeError, match=rf"element {index} is {type_name}"):
        temprix.parse(values)


def test_one_text_is_not_a_sequence():
    with pytest.raises(TypeError, match="use tojul"):
        temprix.parse("12/25/93")
    with pytest.raises(TypeError):
        temprix.parse(42)


def test_series_keep_index_and_name():
    s = pd.Series(["12/25/93", "2/30/93", None], index=[10, 20, 30], name="born")
    out = temprix.parse(s)
    assert isinstance(out, pd.Series) and out.dtype == np.int32 and out.name == "born"
    assert list(out.index) == [10, 20, 30] and list(out) == [150186, 0, 0]
    back = temprix.format(out)
    assert list(back.index) == [10, 20, 30] and list(back) == ["12/25/93", "10/15/82", "10/15/82"]


@pytest.mark.parametrize("settings", SETTINGS)
def test_format_equals_todate(settings):
    apply(settings)
    rng = np.random.default_rng(7)
    days = np.concatenate([rng.integers(-5, temprix.LAST_DAY + 5, 20_000),
                           [0, -1, temprix.LAST_DAY, temprix.LAST_DAY + 1, 2**31 - 1, -2**31]])
    expected = [temprix.todate(int(d)) for d in days]
    for values in (days, days.astype(np.int32), list(days), pd.Series(days)):
        got = temprix.format(values)
        assert list(got) == expected
    assert temprix.format(days.reshape(2, -1)).shape == (2, days.size // 2)


def test_format_argument_checks():
    with pytest.raises(OverflowError):
        temprix.format(np.array([2**31], dtype=np.int64))
    with pytest.raises(OverflowError):
        temprix.format(np.array([2**63], dtype=np.uint64))
    with pytest.raises(TypeError, match="must be integers"):
        temprix.format([1.0, 2.0])
    with pytest.raises(TypeError, match="must be integers"):
        temprix.format(["150186"])
    for dtype in (np.int16, np.uint16, np.uint32, np.int8):
        assert list(temprix.format(np.array([1, 100], dtype=dtype))) == \
            [temprix.todate(1), temprix.todate(100)]


def test_datetime64_against_python_calendar():
    origin = datetime.date(1582, 10, 15)
    last_python = (datetime.date(9999, 12, 31) - origin).days
    rng = np.random.default_rng(3)
    days = np.concatenate([rng.integers(1, last_python + 1, 5000), [1, last_python]])
    got = temprix.to_datetime64(days)
    assert got.dtype == np.dtype("datetime64[D]")
    want = np.array([origin + datetime.timedelta(days=int(d)) for d in days], dtype="datetime64[D]")
    np.testing.assert_array_equal(got, want)
    np.testing.assert_array_equal(temprix.from_datetime64(got), days.astype(np.int32))

    edge = temprix.to_datetime64([0, -1, temprix.LAST_DAY, temprix.LAST_DAY + 1, 2**31 - 1])
    assert np.isnat(edge[[0, 1, 3, 4]]).all()
    assert edge[2] == np.datetime64("32767-12-31")
    assert list(temprix.from_datetime64(edge)) == [0, 0, temprix.LAST_DAY, 0, 0]


def test_from_datetime64_units_and_series():
    values = np.array(["1993-12-25T23:59:59", "1582-10-16", "1582-10-15", "1000-01-01",
                       "NaT", "1969-12-31T12:00"], dtype="datetime64[s]")
    assert list(temprix.from_datetime64(values)) == [
        150186, 1, 0, 0, 0, temprix.day_number(12, 31, 1969)]
    s = pd.Series(pd.to_datetime(["1993-12-25 10:00", None]), index=["a", "b"])
    out = temprix.from_datetime64(s)
    assert list(out.index) == ["a", "b"] and list(out) == [150186, 0]
    extreme = np.array([np.iinfo(np.int64).max, np.iinfo(np.int64).min + 1], dtype="datetime64[D]")
    assert list(temprix.from_datetime64(extreme)) == [0, 0]
    with pytest.raises(TypeError, match="datetime64"):
        temprix.from_datetime64(np.array([1, 2]))


@pytest.mark.parametrize("form", ["U array", "object array"])
def test_one_state_of_the_settings_per_call(form):
    # "01/02/93" is 2 January under one pattern and 1 February under the
    # other; a parse running while another thread switches them must give
    # one of the two for the whole column, never a mix.
    temprix.set_short_date("MM/dd/yy", "/")
    jan2 = temprix.tojul("01/02/93")
    temprix.set_short_date("dd/MM/yy", "/")
    feb1 = temprix.tojul("01/02/93")
    assert jan2 != feb1 and jan2 and feb1
    column = np.array(["01/02/93"] * 200_000)      # many blocks of either path
    if form == "object array":
        column = column.astype(object)
    stop = threading.Event()

    def switch():
        patterns = ["MM/dd/yy", "dd/MM/yy"]
        i = 0
        while not stop.is_set():
            temprix.set_short_date(patterns[i % 2], "/")
            i += 1

    switcher = threading.Thread(target=switch)
    switcher.start()
    try:
        for _ in range(30):
            values = set(np.unique(temprix.parse(column)).tolist())
            assert values in ({jan2}, {feb1}), values
    finally:
        stop.set()
        switcher.join()


def test_a_list_changed_by_another_thread():
    # parse lets other threads run between blocks; a list resized meanwhile
    # gives RuntimeError, a list whose elements change gives some mix of old
    # and new elements' results, and nothing is read from freed memory.
    shared = ["12/25/93"] * 100_000
    stop = threading.Event()

    def mutate():
        while not stop.is_set():
            shared.append("1/1/2000")
            shared[len(shared) // 2] = "x" * 50
            shared.pop()

    mutator = threading.Thread(target=mutate)
    mutator.start()
    try:
        for _ in range(40):
            try:
                got = temprix.parse(shared)
            except RuntimeError as error:
                assert "changed size" in str(error)
            else:
                assert len(got) in (100_000, 100_001)
                assert set(np.unique(got).tolist()) <= {0, 150186, 152384}
    finally:
        stop.set()
        mutator.join()
