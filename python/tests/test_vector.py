"""The vectorised functions against the scalar ones: parse against tojul
and tojul_strict on a large random mix of texts in every accepted form,
format against todate, and the datetime64 conversions against Python's
calendar."""

import contextlib
import datetime
import random
import threading
import time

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
    temprix._native._set_profile(pattern, separator)     # a profile may hold a latin-1 one
    temprix.set_base_century(century)


@pytest.mark.parametrize("values, strict_days", [
    (["12/25/93\x00x", "12/25/93\x00", "12/25/93"], [0, 0, 150186]),          # objects: the str whole
    ([b"12/25/93\x00x", b"12/25/93"], [0, 150186]),
    (np.array(["12/25/93\x00x", "12/25/93"], dtype="U12"), [0, 150186]),      # records: NULs
    (np.array([b"12/25/93\x00x", b"12/25/93", b"1/1/93"], dtype="S12"), [0, 150186, 149828]),  # at the end pad
])
def test_strict_parse_takes_text_after_a_nul_as_text_after_the_date(values, strict_days):
    assert temprix.parse(values, strict=True).tolist() == strict_days
    assert all(d != 0 for d in temprix.parse(values).tolist())                # lenient: ends at the NUL


def held_by(values, scalar, expected):
    """What the scalar function gives for the texts a form holds: a 'U' or
    'S' array holds them without their trailing NULs (numpy's padding)."""
    if isinstance(values, np.ndarray) and values.dtype.kind in "US":
        return np.array([scalar(t) for t in values.tolist()], dtype=np.int32)
    return expected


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
        np.testing.assert_array_equal(got, held_by(values, scalar, expected), err_msg=name)

    encoded = latin1(TEXTS)
    expected_bytes = np.array([scalar(b) for b in encoded], dtype=np.int32)
    for name, values in {"bytes list": encoded, "S array": np.array(encoded),
                         "bytes Series": pd.Series(encoded)}.items():
        got = temprix.parse(values, strict=strict)
        got = got.to_numpy() if isinstance(got, pd.Series) else got
        np.testing.assert_array_equal(got, held_by(values, scalar, expected_bytes), err_msg=name)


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


class Text(str):
    """A str subclass: read as a str, not through the exact-str fast path."""


def texts_of_every_length(seed):
    """Texts of 0 to 40 characters, each length many times: prefixes and
    padded forms of real dates, so that every length holds some that name a
    date and some that do not."""
    rng = random.Random(seed)
    out = []
    for length in range(41):
        for _ in range(900):
            d = datetime.date(1583, 1, 1) + datetime.timedelta(days=rng.randint(0, 180_000))
            date = rng.choice([f"{d.month}/{d.day}/{d.year % 100:02}", f"{d.month}/{d.day}/{d.year}",
                               f"{d.month:02}/{d.day:02}/{d.year % 100:02}"])
            fill = rng.choice([" ", "0", "x", "/", "9"])
            text = (date + fill * 40)[:length] if rng.random() < .5 else \
                (fill * 40 + date)[-length:] if length else ""
            out.append(text)
    rng.shuffle(out)
    return out


# The object path reads blocks of 2,048 elements when a call runs alone,
# 4,096 while calls on other threads run at once and spin for the GIL, and
# 16,384 while they sleep for it (object_column.cpp).
SPINNING_BLOCK = 4096
OBJECT_BLOCKS = (16384, SPINNING_BLOCK, 2048)


def object_kinds(texts):
    """The texts as every form of element the object path tells apart
    (ASCII str, latin-1 str, str subclass, wider str, bytes), and all of
    them mixed with every missing value."""
    kinds = {
        "ASCII str": texts,
        "latin-1 str": [t + "\u00e9" if i % 4 == 1 else "\u00e9" + t if i % 4 == 3 else t
                        for i, t in enumerate(texts)],
        "str subclass": [Text(t) for t in texts],
        "wider str": [t + "\u20ac" if i % 3 else t for i, t in enumerate(texts)],
        "bytes": [t.encode() for t in texts],
    }
    rng = random.Random(11)
    mixed = [rng.choice(list(kinds.values()))[i] for i in range(len(texts))]
    for i in range(0, len(mixed), 7):
        mixed[i] = rng.choice([None, float("nan"), np.float64("nan"), pd.NA, pd.NaT])
    kinds["all mixed, with missing values"] = mixed
    return kinds


def scalar_days(values, strict):
    scalar = temprix.tojul_strict if strict else temprix.tojul
    return [0 if v is None or not isinstance(v, (str, bytes)) else scalar(v) for v in values]


@pytest.mark.parametrize("strict", [False, True])
def test_object_texts_of_every_length_and_kind(strict):
    # The object path gathers each element's bytes into a column by its
    # length and kind, block by block, fetching the next block's objects
    # ahead: each form, and all mixed, in calls of many blocks and of sizes
    # around a block's, equal the scalar function for every element.
    temprix.set_short_date("M/d/yy")
    texts = texts_of_every_length(5)
    assert len(texts) > 2 * max(OBJECT_BLOCKS) + 1   # spans several blocks
    for name, values in object_kinds(texts).items():
        expected = scalar_days(values, strict)
        assert len(set(expected)) > 100, name           # dates and no dates alike
        sizes = [size + d for size in OBJECT_BLOCKS for d in (-1, 0, 1)]
        for size in [len(values), *sizes, 1]:
            for container in (values[:size], np.array(values[:size], dtype=object)):
                got = temprix.parse(container, strict=strict).tolist()
                assert got == expected[:size], (name, size, type(container))


@pytest.mark.parametrize("strict", [False, True])
def test_object_texts_of_record_width_and_longer_ones_after_them(strict):
    # Texts of up to 8 bytes are gathered as NUL-padded 8-byte records
    # until a longer one ends the records for the rest of the block: blocks
    # of short texts only (some holding a NUL, which the strict reading
    # takes as text after the date), and one long text planted first, last
    # and around every block boundary, in every form of element, equal the
    # scalar function.
    temprix.set_short_date("M/d/yy")
    every = texts_of_every_length(3)
    short = [t for t in every if len(t) <= 8]
    short = [t[:3] + "\0" + t[4:] if i % 50 == 7 and len(t) > 4 else t
             for i, t in enumerate(short)]
    size = 2 * max(OBJECT_BLOCKS) + 3
    short = (short * (size // len(short) + 1))[:size]
    long_text = next(t for t in every if len(t) == 10 and temprix.tojul(t) != 0)
    places = sorted({0, 1, size - 1, *(b + d for b in OBJECT_BLOCKS for d in (-1, 0, 1))})
    inputs = [short] + [short[:p] + [long_text] + short[p + 1:] for p in places]
    for values in inputs:
        for name, forms in object_kinds(values).items():
            expected = scalar_days(forms, strict)
            for container in (forms, np.array(forms, dtype=object)):
                got = temprix.parse(container, strict=strict).tolist()
                assert got == expected, (name, type(container))


def test_object_texts_parsed_by_threads_at_once():
    # Calls running at once pass a turn between them before taking the GIL
    # back after each block, in smaller blocks: two threads (so that a
    # machine of two processors spins too), each parsing every form of
    # element in lists and object arrays of several sizes, give each
    # element the scalar function's day number.
    temprix.set_short_date("M/d/yy")
    texts = texts_of_every_length(7)
    # Texts of up to 8 bytes only too, which are gathered as 8-byte records
    # for whole blocks.
    short = [t for t in texts if len(t) <= 8] * 2
    kinds = [*object_kinds(texts).items(),
             *((f"{name}, 8 bytes at most", values)
               for name, values in object_kinds(short).items())]
    cases = [(name, strict, values[:size], scalar_days(values[:size], strict))
             for name, values in kinds for strict in (False, True)
             for size in (len(values), 3 * SPINNING_BLOCK + 1)]
    errors = []

    def worker(k):
        try:
            for i in range(len(cases)):
                name, strict, values, expected = cases[(i + k) % len(cases)]
                container = values if (i + k) % 2 else np.array(values, dtype=object)
                got = temprix.parse(container, strict=strict).tolist()
                if got != expected:
                    errors.append((name, strict, len(values), type(container)))
        except Exception as error:     # reported below, with the thread's case
            errors.append(repr(error))

    threads = [threading.Thread(target=worker, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == []


def test_object_phase_clocks_account_for_each_call():
    # The clocks the benchmark reads to say where a value's time goes: the
    # object path counts exactly the elements it read, and its phases add
    # up to no more than the call's own time; other paths add nothing.
    from temprix import _native
    temprix.set_short_date("M/d/yy")
    texts = texts_of_every_length(2)
    for values in (texts, np.array(texts[:max(OBJECT_BLOCKS) + 1], dtype=object), texts[:1],
                   [], np.array(texts, dtype="S40")):
        before = _native._object_phases()
        start = time.perf_counter_ns()
        temprix.parse(values)
        wall = time.perf_counter_ns() - start
        count, *spent = (b - a for a, b in zip(before, _native._object_phases()))
        is_objects = not isinstance(values, np.ndarray) or values.dtype == object
        assert count == (len(values) if is_objects else 0)
        held, gather, kernel, wait = spent
        assert (held > 0 and gather > 0 and kernel > 0) == (count > 0), spent
        assert wait >= 0 and sum(spent) <= wall, (spent, wall)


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
    ([bytearray(b"1/1/93")], 0, "bytearray"),
])
def test_wrong_element_types_name_their_index(values, index, type_name):
    with pytest.raises(TypeError, match=rf"element {index} is {type_name}"):
        temprix.parse(values)


@pytest.mark.parametrize("values, message", [
    (pd.Series(pd.to_datetime(["1993-12-25"])), r"dtype datetime64\[ns\] are no date texts; "
                                                 r"for datetime64 values use from_datetime64"),
    (pd.Series(pd.to_datetime(["1993-12-25"])).dt.tz_localize("UTC"),
     r"dtype datetime64\[ns, UTC\] are no date texts"),
    (np.array(["1993-12-25"], dtype="datetime64[D]"), r"dtype datetime64\[D\] are no date"),
    (pd.Series([1, 2]), r"dtype int64 are no date texts; for day numbers use format"),
    (np.array([True]), r"dtype bool are no date texts"),
    (pd.DataFrame({"born": ["12/25/93"]}), r"one column, not a DataFrame"),
    ({"12/25/93": 1}, r"not a dict \(which would give its keys\)"),
    ({"12/25/93", "1/1/2000"}, r"not a set \(which has no order to give the results in\)"),
    (frozenset({"12/25/93"}), r"not a frozenset"),
    ({"12/25/93": 1}.keys(), r"not a dict_keys"),
])
def test_inputs_that_hold_no_texts_are_refused(values, message):
    with pytest.raises(TypeError, match=message):
        temprix.parse(values)


@pytest.mark.parametrize("strict", ["no", 1, None, np.int8(0)])
def test_strict_takes_a_bool_only(strict):
    with pytest.raises(TypeError, match="'strict' must be a bool"):
        temprix.parse(["12/25/93"], strict=strict)
    assert temprix.parse(["12/25/93x"], strict=np.bool_(True)).tolist() == [0]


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
    assert back.name == "born"


@pytest.mark.parametrize("settings", SETTINGS)
def test_format_equals_todate(settings):
    apply(settings)
    rng = np.random.default_rng(7)
    # format shares the str of a day met again: days repeat, and days that
    # share a slot of its cache (65,536 apart) alternate.
    days = np.concatenate([rng.integers(-5, temprix.LAST_DAY + 5, 20_000),
                           [0, -1, temprix.LAST_DAY, temprix.LAST_DAY + 1, 2**31 - 1, -2**31],
                           rng.integers(150_000, 150_050, 2000),
                           [150186, 150186 + 65536, 150186 - 65536] * 50])
    expected = [temprix.todate(int(d)) for d in days]
    # A day outside 0 to LAST_DAY gives na: None by default, '' as todate.
    missing = [t if 0 <= d <= temprix.LAST_DAY else None for d, t in zip(days, expected)]
    for values in (days, days.astype(np.int32), list(days), pd.Series(days)):
        assert list(temprix.format(values, na="")) == expected
        assert list(temprix.format(values)) == missing
    assert temprix.format(days.reshape(2, -1)).shape == (2, days.size // 2)


def test_format_argument_checks():
    with pytest.raises(OverflowError):
        temprix.format(np.array([2**31], dtype=np.int64))
    with pytest.raises(OverflowError):
        temprix.format(np.array([2**63], dtype=np.uint64))
    with pytest.raises(TypeError, match="must be whole numbers"):
        temprix.format([1.0, 2.5])
    with pytest.raises(TypeError, match="must be integers"):
        temprix.format([True])
    with pytest.raises(TypeError, match="must be integers"):
        temprix.format(["150186"])
    for dtype in (np.int16, np.uint16, np.uint32, np.int8):
        assert list(temprix.format(np.array([1, 100], dtype=dtype))) == \
            [temprix.todate(1), temprix.todate(100)]


@contextlib.contextmanager
def flipping_settings(pattern_separators):
    """A thread that switches the short-date settings back and forth until
    the block ends."""
    stop = threading.Event()

    def flip():
        i = 0
        while not stop.is_set():
            temprix.set_short_date(*pattern_separators[i % 2])
            i += 1

    flipper = threading.Thread(target=flip)
    flipper.start()
    try:
        yield
    finally:
        stop.set()
        flipper.join()


FLIPPED = [("MM/dd/yy", "/"), ("dd.MM.yyyy", ".")]
# Under the two settings, "01.02.1993" is 2 January or 1 February, and
# 150186 prints as "12/25/93" or "25.12.1993".  Each call spans several
# blocks of its path: 3,276 U records of 10 characters, 16,384 objects and
# 1,024 day numbers a block.
CALLS = {
    "parse U array": lambda: temprix.parse(np.array(["01.02.1993"] * 20_000)),
    "parse object array": lambda: temprix.parse(np.array(["01.02.1993"] * 40_000, dtype=object)),
    "parse list, strict": lambda: temprix.parse(["01/02/93"] * 20_000 + ["01.02.1993"] * 20_000,
                                                strict=True),
    "format": lambda: temprix.format(np.full(5000, 150186, dtype=np.int32)),
}


@pytest.mark.parametrize("form", list(CALLS))
def test_one_state_of_the_settings_per_call(form):
    # Every call, while another thread switches the settings, gives the
    # result of one of the two settings for all its elements, never a mix.
    # It runs for a second, and on until it has seen both settings (a hard
    # deadline of 60 s fails the test if the flipper never got in between).
    call = CALLS[form]
    wanted = set()
    for settings in FLIPPED:
        temprix.set_short_date(*settings)
        wanted.add(tuple(call().tolist()))
    assert len(wanted) == 2 and all(len(set(w)) <= 2 for w in wanted)
    seen = set()
    start = time.monotonic()
    with flipping_settings(FLIPPED):
        while time.monotonic() - start < 1.0 or (len(seen) < 2 and time.monotonic() - start < 60):
            got = tuple(call().tolist())
            assert got in wanted, f"a mix of two settings: {sorted(set(got))}"
            seen.add(got)
    assert seen == wanted


@pytest.mark.parametrize("parsers", [1, 2])
@pytest.mark.parametrize("container", ["list", "object array"])
def test_a_container_changed_by_another_thread(container, parsers):
    # parse reads the texts with the GIL released, holding a reference to
    # each element of a block: elements replaced meanwhile (and freed by the
    # container) give some mix of old and new elements' results, never a
    # read of freed memory; a list resized meanwhile gives RuntimeError.
    # With several threads parsing it at once, the calls also fetch each
    # other's next objects and pass the turn for the GIL between them.
    # Runs for a second, and on until every parser has seen a result (and,
    # for the list, the error); a hard deadline of 60 s fails it.
    n = 100_000
    shared = ["12/25/93"] * n if container == "list" else np.array(["12/25/93"] * n, dtype=object)
    stop = threading.Event()

    def mutate():
        i = 0
        while not stop.is_set():
            i += 1
            shared[(i * 7919) % n] = f"1/{i % 28 + 1}/2000"     # a new str each time
            shared[(i * 104729) % n] = "12/25/93"
            if container == "list":
                shared.append("1/1/2000")
                shared.pop()

    allowed = {0, 150186} | {temprix.day_number(1, d, 2000) for d in range(1, 29)}
    wanted = {"result", "error"} if container == "list" else {"result"}
    seen = [set() for _ in range(parsers)]
    failures = []

    def parse_until_seen(k):
        start = time.monotonic()
        try:
            while time.monotonic() - start < 1.0 or (not wanted <= seen[k] and
                                                     time.monotonic() - start < 60):
                try:
                    got = temprix.parse(shared)
                except RuntimeError as error:
                    assert container == "list" and "changed size" in str(error)
                    seen[k].add("error")
                else:
                    assert len(got) in (n, n + 1)
                    assert set(np.unique(got).tolist()) <= allowed
                    seen[k].add("result")
        except AssertionError as error:
            failures.append(error)

    mutator = threading.Thread(target=mutate)
    mutator.start()
    try:
        others = [threading.Thread(target=parse_until_seen, args=(k,)) for k in range(1, parsers)]
        for t in others:
            t.start()
        parse_until_seen(0)
        for t in others:
            t.join()
    finally:
        stop.set()
        mutator.join()
    assert failures == []
    assert all(wanted <= s for s in seen)


@pytest.mark.parametrize("pad", [253, 254, 255, 510, 65536 - 10])
def test_long_texts_in_every_form(pad):
    # A text whose length passes a multiple of 256 (or of 65,536) by a few
    # bytes, eight and more of them in one call: read whole by every form.
    text = "12/25/1993" + " " * pad
    texts = [text] * 9 + ["12/25/93x" + "x" * pad]
    want = [temprix.tojul(t) for t in texts]
    assert want[:9] == [150186] * 9
    for strict in (False, True):
        scalar = temprix.tojul_strict if strict else temprix.tojul
        expected = [scalar(t) for t in texts]
        for values in (texts, tuple(texts), np.array(texts, dtype=object), np.array(texts),
                       np.array([t.encode() for t in texts]), pd.Series(texts),
                       pd.Series(texts, dtype="string"), pd.Series(texts, dtype="category"),
                       pd.Index(texts)):
            got = np.asarray(temprix.parse(values, strict=strict)).tolist()
            assert got == expected, (type(values), strict)
