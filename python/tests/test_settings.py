"""The settings functions: they change the process's one shared state and
take effect at once; failures raise and leave the settings as they were."""

import os

import pytest

import temprix


def test_set_short_date_and_back():
    temprix.set_short_date("dd.MM.yyyy", ".")
    assert temprix.todate(150186) == "25.12.1993"
    assert temprix.tojul("25.12.1993") == 150186
    assert temprix.tojul_strict("25/12/1993") == 0
    temprix.set_short_date(None, None)          # keys removed: the defaults
    assert temprix.todate(150186) == "12/25/93"
    temprix.set_short_date(b"yyyy-MM-dd", b"-")
    assert temprix.todate(150186) == "1993-12-25"
    temprix.clear_profile()
    assert temprix.todate(150186) == "12/25/93"


def test_a_latin1_separator_round_trips():
    # A profile may hold one; set_short_date takes ASCII punctuation only.
    with pytest.raises(ValueError, match="names no date"):
        temprix.set_short_date("dd\u00b7MM\u00b7yyyy", "\u00b7")
    temprix._native._set_profile("dd\u00b7MM\u00b7yyyy", "\u00b7")
    assert temprix.todate(150186) == "25\u00b712\u00b71993"
    assert temprix.tojul_strict("25\u00b712\u00b71993") == 150186
    assert temprix.tojul_strict(b"25\xb712\xb71993") == 150186


@pytest.mark.parametrize("pattern, separator, error, message", [
    ("dd\u20acMM", "/", ValueError, "above U\\+00FF"),   # not single-byte text
    ("MM/dd/yy", "\x00", ValueError, "NUL"),             # a NUL cannot be stored
    (12, "/", TypeError, "must be str, bytes or None"),
    # the profile read would cut these to 11 and 1 characters
    ("d" * 1000, "/", ValueError, "'pattern' has 1000 characters; a pattern has at most 11"),
    ("dd.MM.yyyy.x", ".", ValueError, "'pattern' has 12 characters"),
    ("MM/dd/yy", "/.", ValueError, "'separator' has 2 characters; the separator is one"),
])
def test_set_short_date_rejects(pattern, separator, error, message):
    temprix.set_short_date("dd.MM.yyyy", ".")
    with pytest.raises(error, match=message):
        temprix.set_short_date(pattern, separator)
    assert temprix.todate(150186) == "25.12.1993"


def test_load_profile(tmp_path):
    good = tmp_path / "good.ini"
    good.write_text("; day first\n[intl]\nsShortDate = dd/MM/yyyy\nsDate=/\n")
    temprix.load_profile(good)                        # os.PathLike
    assert temprix.todate(150186) == "25/12/1993"
    temprix.clear_profile()
    temprix.load_profile(os.fsencode(str(good)))      # bytes
    assert temprix.todate(150186) == "25/12/1993"


def test_load_profile_errors_leave_the_profile(tmp_path):
    temprix.set_short_date("yyyy-MM-dd", "-")
    bad = tmp_path / "bad.ini"
    bad.write_text("[intl]\nsShortDate=dd.MM.yy\nsShortDate dd\n")
    with pytest.raises(ValueError) as raised:
        temprix.load_profile(str(bad))
    assert str(raised.value) == f"{bad}:3: expected key=value or [section]"
    missing = tmp_path / "missing.ini"
    with pytest.raises(FileNotFoundError) as raised:
        temprix.load_profile(missing)
    assert raised.value.errno == 2
    assert raised.value.strerror == f"{missing}: No such file or directory"
    with pytest.raises(IsADirectoryError):
        temprix.load_profile(tmp_path)
    temprix.reload()
    assert temprix.todate(150186) == "1993-12-25"


def test_load_profile_refuses_a_file_past_the_limit(tmp_path):
    # A file that never ends, and one a byte past 16 MiB: OSError with the
    # loader's message, the profile unchanged, the process still alive.
    temprix.set_short_date("yyyy-MM-dd", "-")
    past = tmp_path / "past.ini"
    past.write_bytes(b"[intl]\n" + b";" * (16 * 1024 * 1024 - 7) + b"\n")
    for path in ["/dev/zero", str(past)]:
        with pytest.raises(OSError) as raised:
            temprix.load_profile(path)
        assert str(raised.value) == f"{path}: larger than 16 MiB, the most a profile file may hold"
    temprix.reload()
    assert temprix.todate(150186) == "1993-12-25"


def test_reload_picks_up_nothing_new_without_a_change():
    temprix.set_short_date("dd.MM.yyyy", ".")
    temprix.reload()
    assert temprix.todate(150186) == "25.12.1993"


def test_use_locale():
    temprix.use_locale("de_DE.UTF-8")
    assert temprix.todate(150186) == "25.12.1993"
    temprix.use_locale("C")
    assert temprix.todate(150186) == "12/25/93"
    temprix.set_short_date("yyyy-MM-dd", "-")
    with pytest.raises(ValueError, match="'xx_NOPE' is not installed"):
        temprix.use_locale("xx_NOPE")
    with pytest.raises(ValueError):
        temprix.use_locale("ja_JP.UTF-8")     # a multi-byte format
    assert temprix.todate(150186) == "1993-12-25"


def test_base_century_returns_the_previous_one():
    assert temprix.set_base_century(20) == 19
    assert temprix.tojul("12/25/05") == 154569
    assert temprix.set_base_century(15) == 20
    assert temprix.tojul("12/25/93") == 4089
    with pytest.raises(OverflowError):
        temprix.set_base_century(2**15)
    with pytest.raises(TypeError, match="'century' must be an integer"):
        temprix.set_base_century("20")
    assert temprix.set_base_century(19) == 15


@pytest.mark.parametrize("pattern, separator, shown", [
    # (pattern, separator): each names no date, by temprix_format_init's rule
    ("", "/", "'/'"),
    ("hello", ".", "'.'"),
    ("MM/dd/yy", ".", "'.'"),            # the pattern does not use the separator
    (None, ".", "'.'"),                   # nor does the default MM/dd/yy
    ("yyyyMMdd", None, "''"),             # no separator to derive
    ("MMM/dd/yy", None, "'/'"),
    ("dd.MM.yyyy", "", "''"),
])
def test_a_pattern_that_names_no_date_is_refused(pattern, separator, shown):
    temprix.set_short_date("yyyy-MM-dd", "-")
    with pytest.raises(ValueError, match=rf"with separator {shown} names no date.*settings "
                                         r"unchanged"):
        temprix.set_short_date(pattern, separator)
    assert temprix.todate(150186) == "1993-12-25"


@pytest.mark.parametrize("pattern, printed", [
    ("dd.MM.yyyy", "25.12.1993"),
    ("yyyy-MM-dd", "1993-12-25"),
    ("M/d/yy", "12/25/93"),
    ("d M yyyy", "25 12 1993"),
])
def test_a_separator_not_given_is_the_patterns_own(pattern, printed):
    temprix.set_short_date(pattern, None)
    assert temprix.todate(150186) == printed
    assert temprix.tojul_strict(printed) == 150186
