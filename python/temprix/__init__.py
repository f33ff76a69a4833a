"""Calendar routines of the temprix library, for Python.

Date text in the user's short-date format ("12/25/93" under the default
"MM/dd/yy") becomes a day number, 0 = Friday 15 October 1582, and back.
The scalar functions are the library's C functions one for one; parse(),
format(), to_datetime64() and from_datetime64() do the same over numpy
arrays and pandas Series, in C++ with the GIL released.

Text: a str is read as latin-1 (code points 0 to 255 are the bytes the
library reads, so a str and its .encode("latin-1") give the same result); a
str holding a code point above 255 names no date (0).  bytes are read as
they are.  Text ends at its first NUL, as in C.

Settings (set_short_date, load_profile, clear_profile, use_locale,
set_base_century, set_year_window, reload) are process-wide, as in C: they change the
results of every thread of this process, and of no other process (on a
Dask cluster, set them in every worker).
"""

import errno as _errno
import os as _os
import sys as _sys
from collections.abc import Mapping as _Mapping

import numpy as _np

from . import _native
from ._native import (
    DATE_TEXT_MAX,
    LAST_DAY,
    clear_profile,
    day_name,
    day_number,
    days_in_month,
    format_parts,
    is_leap_year,
    last_day_of_month,
    reload,
    set_base_century,
    set_short_date,
    set_year_window,
    to_parts,
    todate,
    tojul,
    tojul_strict,
    use_locale,
    weekday,
    year_of,
    year_window,
)

__all__ = [
    "DATE_TEXT_MAX", "LAST_DAY",
    "tojul", "tojul_strict", "todate", "format_parts", "to_parts", "day_number",
    "is_leap_year", "days_in_month", "weekday", "day_name", "year_of",
    "last_day_of_month",
    "set_short_date", "load_profile", "clear_profile", "use_locale",
    "set_base_century", "set_year_window", "year_window", "reload",
    "parse", "format", "to_datetime64", "from_datetime64",
]

# Day number of 1 January 1970, numpy's datetime64 origin.
_EPOCH = day_number(1, 1, 1970)
_INT32 = _np.iinfo(_np.int32)


def _errno_of(reason):
    """The errno whose strerror text is `reason`, or None."""
    for code in _errno.errorcode:
        if _os.strerror(code) == reason:
            return code
    return None


def load_profile(path):
    """Merges the keys of an INI file into the profile and reloads the format.

    Raises OSError (FileNotFoundError, PermissionError...) when the file
    cannot be read, ValueError for a line the loader does not accept; the
    message is the loader's ("win.ini:7: expected key=value or [section]")
    and the profile is then unchanged.
    """
    message = _native._load_profile(path)
    if message is None:
        return
    shown = _os.fsdecode(_os.fspath(path))
    rest = message[len(shown) + 1:] if message.startswith(shown + ":") else ""
    line, colon, _ = rest.partition(":")
    if colon and line.isdigit():
        raise ValueError(message)
    code = _errno_of(rest.strip())
    if code is None:
        raise OSError(message)
    raise OSError(code, message)


def _pandas():
    """The pandas module if it is loaded (nothing here imports it)."""
    return _sys.modules.get("pandas")


def _series_type():
    """pandas.Series if pandas is loaded."""
    pandas = _pandas()
    return None if pandas is None else pandas.Series


def _na():
    pandas = _pandas()
    return None if pandas is None else pandas.NA


def _flag(value, function, name):
    """A bool argument: bool or numpy.bool_ only, so that strict="no" is
    not read as true."""
    if isinstance(value, (bool, _np.bool_)):
        return bool(value)
    raise TypeError(f"{function}(): argument '{name}' must be a bool, not {type(value).__name__}")


def _refuse_containers(values, function):
    """TypeError for inputs that iterate over something other than their
    values: a DataFrame (its column labels) and a mapping (its keys)."""
    pandas = _pandas()
    if pandas is not None and isinstance(values, pandas.DataFrame):
        raise TypeError(f"{function}() takes one column, not a DataFrame: "
                        f"pass df[name] (or df.apply({function}))")
    if isinstance(values, _Mapping):
        raise TypeError(f"{function}() takes a sequence of values, not a {type(values).__name__} "
                        f"(which would give its keys): pass list(d.values())")


def parse(values, strict=False):
    """Day numbers of many date texts, as tojul (or tojul_strict) gives each.

    values: a numpy array of dtype S, U or object, a pandas Series, or any
    sequence of str, bytes and None.  None, NaN and pandas.NA give 0; any
    other element raises TypeError naming its index.  Returns an int32
    ndarray of the array's shape, or for a Series an int32 Series with the
    same index and name.  All elements are read under one state of the
    settings.
    """
    strict = _flag(strict, "parse", "strict")
    _refuse_containers(values, "parse")
    series = _series_type()
    if series is not None and isinstance(values, series):
        _refuse_dtype(values.dtype)
        out = _parse_array(values.to_numpy(), strict)
        return series(out, index=values.index, name=values.name, copy=False)
    if isinstance(values, _np.ndarray):
        return _parse_array(values, strict)
    if isinstance(values, (str, bytes)):
        raise TypeError("parse() takes a sequence of texts; for one text use tojul()")
    return _native._parse(values, strict, _na())


def _refuse_dtype(dtype):
    """A column of dates, times or numbers holds no date text: TypeError
    naming its dtype (floats pass, for columns of NaN only)."""
    kind = getattr(dtype, "kind", "O")
    if kind in "Mm":
        raise TypeError(f"parse(): values of dtype {dtype} are no date texts; "
                        f"for datetime64 values use from_datetime64()")
    if kind in "iubc":
        raise TypeError(f"parse(): values of dtype {dtype} are no date texts; "
                        f"for day numbers use format()")


def _parse_array(array, strict):
    _refuse_dtype(array.dtype)
    kind = array.dtype.kind
    if kind == "U" and not array.dtype.isnative:
        array = array.astype(array.dtype.newbyteorder("="))
    elif kind not in "SUO":
        # Floats (a column of NaN) meet the object rules: NaN gives 0, a
        # number raises TypeError with its index.
        array = array.astype(object)
    return _native._parse(array, strict, _na())


def _integer_array(days, function):
    array = _np.asarray(days)
    if array.dtype.kind not in "iu":
        raise TypeError(f"{function}(): day numbers must be integers, not dtype {array.dtype}")
    if array.size and (array.min() < _INT32.min or array.max() > _INT32.max):
        raise OverflowError(f"{function}(): a day number does not fit in 32 bits")
    return array


def format(days):
    """Date texts of many day numbers, as todate gives each ('' outside 0
    to LAST_DAY): an object ndarray of str of the input's shape (0-d for a
    single number), or a Series for a Series.  All elements are printed
    under one state of the settings."""
    array = _np.require(_integer_array(days, "format"), _np.int32, "C")
    out = _native._format(array)
    series = _series_type()
    if series is not None and isinstance(days, series):
        return series(out, index=days.index, name=days.name, copy=False)
    return out


def to_datetime64(days):
    """numpy datetime64[D] of day numbers, of the input's shape (0-d for a
    single number): NaT for 0 (no date) and for any day number outside 1 to
    LAST_DAY.  An ndarray even for a Series: pandas 1.5 holds only
    datetime64[ns], which cannot reach every date."""
    d = _integer_array(days, "to_datetime64").astype(_np.int64)
    valid = (d >= 1) & (d <= LAST_DAY)
    ticks = _np.where(valid, d - _EPOCH, _np.iinfo(_np.int64).min)  # int64 min is NaT
    return _np.asarray(ticks, dtype=_np.int64).view("datetime64[D]")


def from_datetime64(values):
    """Day numbers (int32) of datetime64 values, of the input's shape: the
    calendar day each value falls in (a time of day is floored away: one
    second before 1970 is 31 December 1969), for every unit ([Y] to [as],
    with any multiplier), in checked integer arithmetic; 0 for NaT and for
    days outside 16 October 1582 to 31 December 32767.  A Series gives a
    Series."""
    series = _series_type()
    array = _np.asarray(values)
    if array.dtype.kind != "M":
        raise TypeError(f"from_datetime64(): expected datetime64 values, not dtype {array.dtype}")
    unit, count = _np.datetime_data(array.dtype)
    native = array.astype(array.dtype.newbyteorder("="), copy=False)
    raw = _np.ascontiguousarray(native.reshape(-1)).view(_np.int64)
    out = _native._days_from_datetime64(raw, unit, count)
    out = out.reshape(array.shape)
    if series is not None and isinstance(values, series):
        return series(out, index=values.index, name=values.name, copy=False)
    return out
