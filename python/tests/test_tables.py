"""The shared behaviour tables through the scalar functions.  Every text is
given both as str and as its latin-1 bytes, which must read alike."""

import numpy as np
import pytest

import temprix
from conftest import apply_settings


def as_bytes(text):
    return None if text is None else text.encode("latin-1")


def test_tables_are_read(cases):
    # A printer that lost a table would make the tests below pass vacuously.
    for name in ("strdate", "todate", "tojul", "setbaseyear", "lastday", "tojulian",
                 "window_tojul", "window_lastday", "set_window",
                 "fromjulian", "leap", "daysinmonth", "dayofweek", "yearname", "dayname"):
        assert cases[name], name


def test_tojul(cases):
    for row in cases["tojul"]:
        apply_settings(row)
        temprix.set_base_century(row["century"])
        for text in (row["text"], as_bytes(row["text"])):
            assert temprix.tojul(text) == row["expected"], (row["what"], text)
        temprix.set_base_century(19)


def test_tojul_through_parse(cases):
    # The same rows through the vectorised path, in the object, U and S forms.
    for row in cases["tojul"]:
        apply_settings(row)
        temprix.set_base_century(row["century"])
        text = row["text"]
        forms = [[text], np.array([text], dtype=object)]
        if text is not None:
            forms += [np.array([text]), np.array([as_bytes(text)])]
        for values in forms:
            assert list(temprix.parse(values)) == [row["expected"]], (row["what"], values)
        temprix.set_base_century(19)


def test_todate_through_format(cases):
    for row in cases["todate"]:
        apply_settings(row)
        assert list(temprix.format([row["day_number"]], na="")) == [row["expected"]], row["what"]


def test_tojul_strict_agrees_on_well_formed_rows(cases):
    # A strict read either fails or gives the lenient result.
    for row in cases["tojul"]:
        apply_settings(row)
        temprix.set_base_century(row["century"])
        strict = temprix.tojul_strict(row["text"])
        assert strict in (0, row["expected"]), row["what"]
        temprix.set_base_century(19)


def test_todate(cases):
    for row in cases["todate"]:
        apply_settings(row)
        text = temprix.todate(row["day_number"])
        assert text == row["expected"], row["what"]
        assert len(text) == row["length"], row["what"]


def test_format_parts(cases):
    for row in cases["strdate"]:
        apply_settings(row)
        assert temprix.format_parts(row["month"], row["day"], row["year"]) == row["expected"], \
            row["what"]


def test_set_base_century(cases):
    for row in cases["setbaseyear"]:
        temprix.set_base_century(19)
        if row["expected"] == -1:
            with pytest.raises(ValueError, match="outside 15 to 99"):
                temprix.set_base_century(row["century"])
            # nothing changed: 1900 is still the base year
            assert temprix.set_base_century(19) == 19, row["what"]
        else:
            assert temprix.set_base_century(row["century"]) == row["expected"], row["what"]


def test_last_day_of_month(cases):
    for row in cases["lastday"]:
        apply_settings(row)
        assert temprix.last_day_of_month(row["text"]) == (row["rewritten"], row["expected"]), \
            row["what"]
        assert temprix.last_day_of_month(as_bytes(row["text"])) == \
            (as_bytes(row["rewritten"]), row["expected"]), row["what"]


def test_calendar(cases):
    for row in cases["tojulian"]:
        assert temprix.day_number(row["month"], row["day"], row["year"]) == row["expected"], \
            row["what"]
    for row in cases["fromjulian"]:
        assert temprix.to_parts(row["day_number"]) == (row["month"], row["day"], row["year"]), \
            row["what"]
    for row in cases["leap"]:
        assert temprix.is_leap_year(row["year"]) is bool(row["leap"]), row
    for row in cases["daysinmonth"]:
        assert temprix.days_in_month(row["month"], row["year"]) == row["expected"], row
    for row in cases["dayofweek"]:
        assert temprix.weekday(row["day_number"]) == row["expected"], row
    for row in cases["yearname"]:
        assert temprix.year_of(row["day_number"]) == row["expected"], row
    for row in cases["dayname"]:
        assert temprix.day_name(row["day_number"]) == row["expected"], row


def test_year_window(cases):
    # The window rows, scalar and vectorised, and the window setter's own.
    for row in cases["window_tojul"]:
        apply_settings(row)
        temprix.set_year_window(row["first_year"])
        text = row["text"]
        assert temprix.tojul(text) == row["expected"], row["what"]
        assert list(temprix.parse([text, as_bytes(text)])) == [row["expected"]] * 2, row["what"]
        temprix.set_base_century(19)
    for row in cases["window_lastday"]:
        apply_settings(row)
        temprix.set_year_window(row["first_year"])
        assert temprix.last_day_of_month(row["text"]) == (row["rewritten"], row["expected"]), \
            row["what"]
        temprix.set_base_century(19)
    for row in cases["set_window"]:
        before = temprix.year_window()
        if row["expected"] == 0:
            assert temprix.set_year_window(row["first_year"]) == before, row["what"]
            assert temprix.year_window() == row["first_year"], row["what"]
        else:
            with pytest.raises(ValueError):
                temprix.set_year_window(row["first_year"])
            assert temprix.year_window() == before, row["what"]
        temprix.set_base_century(19)
