"""The vectorised functions: parse, to_datetime, format, to_datetime64 and
from_datetime64 over numpy arrays, pandas Series, Index and Categorical,
and sequences.  Each call reads under one format: the call's own
(``format=``, ``year_window=``), which touches no shared setting, or one
snapshot of the shared settings taken when the call starts.  Nothing here
imports pandas: pandas types are recognised only once pandas is loaded."""

import datetime as _datetime
import sys as _sys
from collections.abc import Mapping as _Mapping
from collections.abc import Set as _Set

import numpy as _np

from . import _native
from ._native import LAST_DAY, day_number

# Day number of 1 January 1970, numpy's datetime64 origin.
_EPOCH = day_number(1, 1, 1970)
_ORIGIN_ORDINAL = _datetime.date(1582, 10, 15).toordinal()   # day number 0
_INT32 = _np.iinfo(_np.int32)
_NAT_TICKS = _np.iinfo(_np.int64).min
# The whole days that pandas' datetime64[ns] holds: pandas.Timestamp.min is
# 1677-09-21T00:12:43.145224193, so its first whole day is 22 September
# 1677; pandas.Timestamp.max is 2262-04-11T23:47:16.854775807.
_PANDAS_FIRST = day_number(9, 22, 1677)
_PANDAS_LAST = day_number(4, 11, 2262)
_ERRORS = {"parse": ("zero", "coerce", "raise"), "to_datetime": ("raise", "coerce")}


def _pandas():
    """The pandas module if it is loaded, else None."""
    return _sys.modules.get("pandas")


def _flag(value, function, name):
    """A bool argument: bool or numpy.bool_ only, so that strict="no" is
    not read as true."""
    if isinstance(value, (bool, _np.bool_)):
        return bool(value)
    raise TypeError(f"{function}(): argument '{name}' must be a bool, not {type(value).__name__}")


def _errors(value, function):
    if not isinstance(value, str) or value not in _ERRORS[function]:
        choices = ", ".join(repr(c) for c in _ERRORS[function])
        raise ValueError(f"{function}(): errors must be one of {choices}, not {value!r}")
    return value


def _refuse_containers(values, function):
    """TypeError for inputs that iterate over something other than their
    values: a DataFrame (its column labels) and a mapping (its keys); and
    sets, whose order is arbitrary, so that no result could be paired with
    its text."""
    pandas = _pandas()
    if pandas is not None and isinstance(values, pandas.DataFrame):
        raise TypeError(f"{function}() takes one column, not a DataFrame: "
                        f"pass df[name] (or df.apply({function}))")
    if isinstance(values, _Mapping):
        raise TypeError(f"{function}() takes a sequence of values, not a {type(values).__name__} "
                        f"(which would give its keys): pass list(d.values())")
    if isinstance(values, _Set):
        raise TypeError(f"{function}() takes a sequence of values, not a {type(values).__name__} "
                        f"(which has no order to give the results in): pass a list and keep it")
    if isinstance(values, (str, bytes)):
        raise TypeError(f"{function}() takes a sequence of texts; for one text use tojul()")


def _refuse_dtype(dtype, function):
    """A column of dates, times or numbers holds no date text: TypeError
    naming its dtype (floats pass, for columns of NaN only)."""
    kind = getattr(dtype, "kind", "O")
    if kind in "Mm":
        raise TypeError(f"{function}(): values of dtype {dtype} are no date texts; "
                        f"for datetime64 values use from_datetime64()")
    if kind in "iubc":
        raise TypeError(f"{function}(): values of dtype {dtype} are no date texts; "
                        f"for day numbers use format()")


class _Parsed:
    """Day numbers of a call's values, with what the result is built from:
    the positions of missing values (None: none), the labels to name an
    element by, and the input's texts for messages."""

    def __init__(self, days, missing, labels, texts):
        self.days = days              # int32 ndarray, 0 for no date
        self.missing = missing        # bool ndarray or None
        self.labels = labels          # an Index, or None for positions
        self.texts = texts            # indexable by position

    def first_bad(self):
        """Position of the first element that is not missing and names no
        date, or None."""
        bad = self.days.reshape(-1) == 0
        if self.missing is not None:
            bad &= ~self.missing.reshape(-1)
        where = _np.flatnonzero(bad)
        return int(where[0]) if where.size else None

    def label(self, position):
        if self.labels is not None:
            return self.labels[position]
        if self.days.ndim == 1:
            return position
        return tuple(int(i) for i in _np.unravel_index(position, self.days.shape))

    def text(self, position):
        texts = self.texts
        if hasattr(texts, "iloc"):
            return texts.iloc[position]
        if isinstance(texts, _np.ndarray):
            return texts.reshape(-1)[position]
        return texts[position]

    def raise_first_bad(self, function, fmt, strict):
        position = self.first_bad()
        if position is None:
            return
        how = f"format {fmt!r}" if fmt is not None else "the short-date settings"
        raise ValueError(f"{function}(): element {self.label(position)!r} is "
                         f"{self.text(position)!r}, which names no date under {how}"
                         f"{' (strict)' if strict else ''}")


def _native_parse(array, strict, fmt, year_window, want_missing, function="parse"):
    """(days, missing) of a numpy array or a sequence of texts."""
    pandas = _pandas()
    na = None if pandas is None else pandas.NA
    nat = None if pandas is None else pandas.NaT
    if isinstance(array, _np.ndarray):
        _refuse_dtype(array.dtype, function)
        kind = array.dtype.kind
        if kind == "U" and not array.dtype.isnative:
            array = array.astype(array.dtype.newbyteorder("="))
        elif kind not in "SUO":
            # Floats (a column of NaN) meet the object rules: NaN gives 0, a
            # number raises TypeError with its index.
            array = array.astype(object)
    if not want_missing:
        return _native._parse(array, strict, na, nat, fmt, year_window, False), None
    days, missing = _native._parse(array, strict, na, nat, fmt, year_window, True)
    return days, missing.view(bool)


def _parse_any(values, fmt, strict, year_window, function, want_missing=True):
    """The _Parsed of any accepted input, and what its result is wrapped as:
    ("series", series), ("index", index) or ("array", None).  Its missing
    mask (what errors="raise" needs to tell a missing value from one that
    names no date) is made only with want_missing: None otherwise."""
    _refuse_containers(values, function)
    pandas = _pandas()
    if pandas is not None:
        if isinstance(values, pandas.Series):
            _refuse_dtype(values.dtype, function)
            parsed = _parse_pandas(values.array, fmt, strict, year_window, want_missing)
            parsed.labels = values.index
            parsed.texts = values
            return parsed, ("series", values)
        if isinstance(values, pandas.Index):
            _refuse_dtype(values.dtype, function)
            parsed = _parse_pandas(values.array, fmt, strict, year_window, want_missing)
            return parsed, ("index", values)
        if isinstance(values, pandas.Categorical):
            return (_parse_pandas(values, fmt, strict, year_window, want_missing),
                    ("array", None))
    if not isinstance(values, _np.ndarray) and not isinstance(values, (list, tuple)):
        values = list(values) if not hasattr(values, "__array__") else _np.asarray(values)
    days, missing = _native_parse(values, strict, fmt, year_window, want_missing, function)
    return _Parsed(days, missing, None, values), ("array", None)


def _parse_pandas(array, fmt, strict, year_window, want_missing=True):
    """A pandas ExtensionArray or ndarray: categoricals by their categories
    (each category read once, then taken by code), anything else by its
    values."""
    pandas = _pandas()
    if isinstance(array, pandas.Categorical):
        categories = array.categories
        if categories.dtype.kind not in "OSU":
            raise TypeError(f"parse(): categories of dtype {categories.dtype} are no date texts")
        category_days, _ = _native_parse(categories.to_numpy(), strict, fmt, year_window, False)
        codes = _np.asarray(array.codes)
        missing = codes < 0
        days = _np.where(missing, 0, category_days.take(_np.where(missing, 0, codes)))
        return _Parsed(days.astype(_np.int32, copy=False), missing, None, array)
    values = array.to_numpy() if hasattr(array, "to_numpy") else _np.asarray(array)
    days, missing = _native_parse(values, strict, fmt, year_window, want_missing)
    return _Parsed(days, missing, None, values)


def parse(values, format=None, *, strict=False, year_window=None, errors="zero"):
    """Day numbers of many date texts, as `tojul` (or `tojul_strict`) reads each.

    Parameters
    ----------
    values : array-like of str, bytes or missing values
        A numpy array of dtype ``S``, ``U`` or ``object``, a pandas Series,
        Index or Categorical, or any sequence of ``str``, ``bytes``, None,
        NaN, ``pandas.NA`` and ``pandas.NaT``.  A ``str`` is read as
        latin-1; a ``str`` holding a character above U+00FF names no date.
    format : str or bytes, optional
        A pattern in this library's letters (``"dd.MM.yyyy"``, ``"M/d/yy"``):
        three fields M or MM, d or dd, yy or yyyy, in the order M-d-y,
        d-M-y or y-M-d, joined by one separator, which is taken from the
        pattern.  With it (or with `year_window`) the call uses its own
        format and touches no shared setting.  None: the shared settings,
        one snapshot for the whole call.
    strict : bool, default False
        Accept only texts of exactly the format's form, as `tojul_strict`.
    year_window : int, optional
        The first year of the window two-digit years fall in, 1500 to 9900
        (1950: "49" is 2049, "50" is 1950).  None: 1900 with `format`, the
        shared window without it.
    errors : {"zero", "coerce", "raise"}, default "zero"
        What a value that names no date (or is missing) gives: ``"zero"``
        0, the library's "no date"; ``"coerce"`` a missing value (a nullable
        ``Int32`` Series for Series and Index input, a
        ``numpy.ma.MaskedArray`` for other input); ``"raise"`` a
        ``ValueError`` naming the first such element's label and text
        (missing values are not errors: they give 0).

    Returns
    -------
    numpy.ndarray of int32, pandas.Series or numpy.ma.MaskedArray
        Of the input's shape; for a Series, a Series with its index and
        name.  With ``errors="coerce"``, an ``Int32`` Series for a Series or
        an Index (named as the Index), a ``MaskedArray`` for other input.

    Raises
    ------
    TypeError
        For an element that is no text or missing value (its position is
        named), a column of another dtype (named), a DataFrame or a dict.
    ValueError
        For a `format` that names no date, a `year_window` outside 1500 to
        9900, and with ``errors="raise"``.

    See Also
    --------
    tojul, tojul_strict : the same for one text.
    to_datetime : the dates as datetime64.
    format : day numbers back to text.

    Examples
    --------
    >>> import pandas as pd, temprix
    >>> temprix.parse(["25.12.1993", "31.02.1993", None], format="dd.MM.yyyy")
    array([150186,      0,      0], dtype=int32)
    >>> temprix.parse(pd.Series(["12/25/93", "2/30/93", None], name="born"), errors="coerce")
    0    150186
    1      <NA>
    2      <NA>
    Name: born, dtype: Int32
    >>> temprix.parse(["49-12-25"], "yy-MM-dd", year_window=1950)
    array([170640], dtype=int32)
    """
    strict = _flag(strict, "parse", "strict")
    errors = _errors(errors, "parse")
    parsed, (wrap, original) = _parse_any(values, format, strict, year_window, "parse",
                                          want_missing=errors == "raise")
    if errors == "raise":
        parsed.raise_first_bad("parse", format, strict)
    days = parsed.days
    pandas = _pandas()
    if errors == "coerce":
        no_date = days == 0
        if wrap == "array":
            return _np.ma.MaskedArray(days, mask=no_date)
        data = pandas.arrays.IntegerArray(days.reshape(-1), no_date.reshape(-1))
        index = original.index if wrap == "series" else None
        return pandas.Series(data, index=index, name=original.name, copy=False)
    if wrap == "series":
        return pandas.Series(days, index=original.index, name=original.name, copy=False)
    return days


def to_datetime(values, format=None, *, strict=False, year_window=None, errors="raise"):
    """Dates of many date texts, as datetime64: `parse`, then the day.

    Parameters
    ----------
    values, format, strict, year_window
        As for `parse`.
    errors : {"raise", "coerce"}, default "raise"
        A text that names no date raises ``ValueError`` naming its label
        and text (``"raise"``, pandas' own default), or gives NaT
        (``"coerce"``).  Missing values give NaT either way.

    Returns
    -------
    pandas.Series, pandas.DatetimeIndex or numpy.ndarray
        For a Series, a ``datetime64[ns]`` Series with its index and name;
        for an Index, a ``DatetimeIndex``; for any other input a
        ``datetime64[D]`` ndarray of its shape, which holds every date.

    Raises
    ------
    pandas.errors.OutOfBoundsDatetime
        For Series and Index input, when a text names a real date that
        ``datetime64[ns]`` cannot hold (before 22 September 1677 or after
        11 April 2262), whatever `errors` says: such a date is never made
        NaT silently.  The message names the first one; ``to_datetime64``
        of `parse`'s result holds them all.
    ValueError, TypeError
        As for `parse`.

    See Also
    --------
    parse : the day numbers.
    to_datetime64 : day numbers to ``datetime64[D]``.

    Examples
    --------
    >>> import pandas as pd, temprix
    >>> temprix.to_datetime(pd.Series(["25.12.1993", "1.1.2000"], index=[3, 7]),
    ...                     format="d.M.yyyy")
    3   1993-12-25
    7   2000-01-01
    dtype: datetime64[ns]
    >>> temprix.to_datetime(["12/25/93", "2/30/93"], errors="coerce")
    array(['1993-12-25',        'NaT'], dtype='datetime64[D]')
    >>> temprix.to_datetime(["12/25/1600"])
    array(['1600-12-25'], dtype='datetime64[D]')
    """
    strict = _flag(strict, "to_datetime", "strict")
    errors = _errors(errors, "to_datetime")
    parsed, (wrap, original) = _parse_any(values, format, strict, year_window, "to_datetime",
                                          want_missing=errors == "raise")
    if errors == "raise":
        parsed.raise_first_bad("to_datetime", format, strict)
    dates = to_datetime64(parsed.days)
    if wrap == "array":
        return dates
    pandas = _pandas()
    days = parsed.days.reshape(-1)
    outside = _np.flatnonzero((days != 0) & ((days < _PANDAS_FIRST) | (days > _PANDAS_LAST)))
    if outside.size:
        position = int(outside[0])
        label = original.index[position] if wrap == "series" else position
        raise pandas.errors.OutOfBoundsDatetime(
            f"to_datetime(): element {label!r} is {parsed.text(position)!r}, "
            f"{dates.reshape(-1)[position]}, which datetime64[ns] cannot hold (22 September 1677 "
            f"to 11 April 2262); temprix.to_datetime64(temprix.parse(...)) gives datetime64[D]")
    nanoseconds = dates.astype("datetime64[ns]")
    if wrap == "series":
        return pandas.Series(nanoseconds, index=original.index, name=original.name)
    return pandas.DatetimeIndex(nanoseconds, name=original.name)


def _day_array(days, function):
    """(int32 ndarray, missing mask or None) of day numbers given as
    integers, nullable integers, floats with NaN, masked arrays or
    sequences holding None.  Raises TypeError for values that are no whole
    numbers, OverflowError for whole numbers outside 32 bits."""
    pandas = _pandas()
    mask = None
    if pandas is not None and isinstance(days, (pandas.Series, pandas.Index)):
        days = days.array
    if pandas is not None and isinstance(days, pandas.arrays.IntegerArray):
        # Its values and mask as they lie (an Int32 column is then read in
        # place); the masked values are set to 0 in a copy.
        mask = _np.asarray(days._mask)
        array = _np.where(mask, 0, days._data) if mask.any() else _np.asarray(days._data)
    elif (pandas is not None and isinstance(days, pandas.api.extensions.ExtensionArray)
            and days.dtype.kind in "iuf"):
        mask = _np.asarray(days.isna())
        kind = days.dtype.kind
        array = days.to_numpy(dtype={"i": "int64", "u": "uint64", "f": "float64"}[kind],
                              na_value=0)
    elif isinstance(days, _np.ma.MaskedArray):
        mask = _np.ma.getmaskarray(days)
        array = days.filled(0)
    else:
        array = _np.asarray(days)
        if array.dtype.kind == "O":            # ints and missing values, one by one
            mask = _np.frompyfunc(_is_missing, 1, 1)(array).astype(bool)
            filled = _np.where(mask, 0, array)
            if not all(isinstance(v, (int, _np.integer)) and not isinstance(v, bool)
                       for v in filled.reshape(-1).tolist()):
                raise TypeError(f"{function}(): day numbers must be integers or missing values")
            array = filled.astype(_np.int64)
    if array.dtype.kind == "f":
        nan = _np.isnan(array)
        mask = nan if mask is None else (mask | nan)
        whole = array[~nan]
        if not _np.array_equal(whole, _np.floor(whole)):
            raise TypeError(f"{function}(): day numbers must be whole numbers")
        if whole.size and (whole.min() < _INT32.min or whole.max() > _INT32.max):
            raise OverflowError(f"{function}(): a day number does not fit in 32 bits")
        array = _np.where(nan, 0, array).astype(_np.int64)
    if array.dtype.kind not in "iu":
        raise TypeError(f"{function}(): day numbers must be integers, not dtype {array.dtype}")
    if array.size and (array.min() < _INT32.min or array.max() > _INT32.max):
        raise OverflowError(f"{function}(): a day number does not fit in 32 bits")
    if mask is not None and not mask.any():
        mask = None
    return _np.require(array, _np.int32, "C"), mask


def _is_missing(value):
    pandas = _pandas()
    if value is None or (pandas is not None and (value is pandas.NA or value is pandas.NaT)):
        return True
    return isinstance(value, (float, _np.floating)) and value != value


_DEFAULT_NA = object()


def format(days, format=None, *, na=_DEFAULT_NA):
    """Date texts of many day numbers, as `todate` prints each.

    Parameters
    ----------
    days : array-like of int
        Day numbers: any integer dtype, pandas' nullable ``Int32``/``Int64``,
        floats with NaN (whole numbers), a ``numpy.ma.MaskedArray``, or a
        sequence of ints and None; a Series, Index or a single number.
    format : str or bytes, optional
        A pattern in this library's letters, as for `parse`; None: the
        shared settings, one snapshot for the whole call.
    na : object, default None
        The value for a missing day number and for one outside 0 to
        `LAST_DAY` (``na=""`` gives what `todate` gives).

    Returns
    -------
    numpy.ndarray of object or pandas.Series
        ``str`` of the input's shape (a 0-d array for a single number), or
        for a Series, an object Series with its index and name.

    Raises
    ------
    TypeError
        For values that are no whole numbers.
    OverflowError
        For a whole number outside 32 bits.
    ValueError
        For a `format` that names no date.

    See Also
    --------
    todate : the same for one day number.
    parse : texts to day numbers.

    Examples
    --------
    >>> import pandas as pd, temprix
    >>> temprix.format([150186, -1, 152384], "yyyy-MM-dd")
    array(['1993-12-25', None, '2000-01-01'], dtype=object)
    >>> days = temprix.parse(pd.Series(["12/25/93", "2/30/93"]), errors="coerce")
    >>> temprix.format(days, "dd.MM.yyyy")
    0    25.12.1993
    1          None
    dtype: object
    """
    na = None if na is _DEFAULT_NA else na
    array, mask = _day_array(days, "format")
    out = _native._format(array, None if mask is None else mask.astype(_np.uint8).reshape(-1),
                          format, None, na)
    pandas = _pandas()
    if pandas is not None and isinstance(days, pandas.Series):
        return pandas.Series(out, index=days.index, name=days.name, dtype=object, copy=False)
    return out


def to_datetime64(days):
    """numpy ``datetime64[D]`` of day numbers.

    Parameters
    ----------
    days : array-like of int
        As for `format`: integers, nullable integers, floats with NaN,
        masked arrays; a single number gives a 0-d array.

    Returns
    -------
    numpy.ndarray of datetime64[D]
        Of the input's shape: NaT for a missing value, for 0 (no date) and
        for any day number outside 1 to `LAST_DAY`.  An ndarray even for a
        Series: ``datetime64[D]`` holds every date, pandas' ``[ns]`` does
        not (see `to_datetime`).

    Raises
    ------
    TypeError, OverflowError
        As for `format`.

    See Also
    --------
    from_datetime64 : the way back.
    to_datetime : texts to dates.

    Examples
    --------
    >>> import temprix
    >>> temprix.to_datetime64([150186, 0, 11390164])
    array([ '1993-12-25',         'NaT', '32767-12-31'], dtype='datetime64[D]')
    """
    array, mask = _day_array(days, "to_datetime64")
    d = array.astype(_np.int64)
    valid = (d >= 1) & (d <= LAST_DAY)
    if mask is not None:
        valid &= ~mask.reshape(d.shape)
    ticks = _np.where(valid, d - _EPOCH, _NAT_TICKS)
    return _np.asarray(ticks, dtype=_np.int64).view("datetime64[D]")


def from_datetime64(values):
    """Day numbers (int32) of datetime64 values and date objects.

    Parameters
    ----------
    values : array-like
        numpy datetime64 of any unit (``[Y]`` to ``[as]``, any multiplier),
        a pandas datetime Series or DatetimeIndex (tz-aware too: the wall
        date in its zone), a ``pandas.Timestamp``, ``datetime.date`` or
        ``datetime.datetime``, or an object column or sequence of those
        with None, NaN, ``pandas.NaT`` and ``numpy.datetime64`` values.

    Returns
    -------
    numpy.ndarray of int32 or pandas.Series
        The calendar day each value falls in (a time of day is floored
        away: one second before 1970 is 31 December 1969), in checked
        integer arithmetic, so that nothing wraps; 0 for a missing value
        and for days outside 16 October 1582 to 31 December 32767.  Of the
        input's shape (0-d for a single value); a Series gives a Series.

    Raises
    ------
    TypeError
        For values of another kind (an element's position is named).
    ValueError
        For a datetime64 value without a unit other than NaT.

    See Also
    --------
    to_datetime64 : the way back.
    format : the day numbers as text.

    Examples
    --------
    >>> import numpy as np, pandas as pd, temprix
    >>> temprix.from_datetime64(np.array(["1993-12-25T23:59", "NaT"], "datetime64[m]"))
    array([150186,      0], dtype=int32)
    >>> temprix.from_datetime64(pd.Series(pd.to_datetime(["1993-12-25 23:30"])).dt.tz_localize(
    ...     "UTC").dt.tz_convert("Asia/Tokyo"))
    0    150187
    dtype: int32
    """
    pandas = _pandas()
    if pandas is not None:
        if isinstance(values, pandas.Series):
            out = _from_pandas(values.array)
            return pandas.Series(out, index=values.index, name=values.name, copy=False)
        if isinstance(values, pandas.Index):
            return _from_pandas(values.array)
        if isinstance(values, pandas.Timestamp) or values is pandas.NaT:
            return _from_objects(_np.array(values, dtype=object))
    if isinstance(values, (_datetime.date, _np.datetime64)) or values is None:
        return _from_objects(_np.array(values, dtype=object))
    array = values if isinstance(values, _np.ndarray) else _np.asarray(values)
    if array.size == 0 and not isinstance(values, _np.ndarray):   # [] is float64 to numpy
        return _np.zeros(array.shape, dtype=_np.int32)
    if array.dtype.kind == "M":
        return _from_ticks(array)
    if array.dtype.kind == "O":
        return _from_objects(array)
    raise TypeError(f"from_datetime64(): expected datetime64 values or dates, not dtype {array.dtype}")


def _from_pandas(array):
    pandas = _pandas()
    dtype = array.dtype
    if isinstance(dtype, pandas.DatetimeTZDtype):      # the wall time in its zone
        return _from_ticks(_np.asarray(array.tz_localize(None)))
    values = _np.asarray(array)
    if values.dtype.kind == "M":
        return _from_ticks(values)
    if values.dtype.kind == "O":
        return _from_objects(values)
    raise TypeError(f"from_datetime64(): expected datetime64 values or dates, not dtype {dtype}")


def _from_ticks(array):
    """The native floor of datetime64 values of any unit and byte order."""
    unit, count = _np.datetime_data(array.dtype)
    native = array.astype(array.dtype.newbyteorder("="), copy=False)
    raw = _np.ascontiguousarray(native.reshape(-1)).view(_np.int64)
    return _native._days_from_datetime64(raw, unit, count).reshape(array.shape)


def _from_objects(array):
    """Element by element: dates and datetimes (a Timestamp is one) by
    their wall date, datetime64 scalars by the native floor, missing values
    0."""
    out = _np.zeros(array.shape, dtype=_np.int32)
    flat = out.reshape(-1)
    for i, value in enumerate(array.reshape(-1).tolist()):
        if _is_missing(value):
            continue
        if isinstance(value, _datetime.datetime):
            value = value.date()           # the wall date, in its own zone
        if isinstance(value, _datetime.date):
            day = value.toordinal() - _ORIGIN_ORDINAL
            flat[i] = day if 1 <= day <= LAST_DAY else 0
        elif isinstance(value, _np.datetime64):
            flat[i] = _from_ticks(_np.array([value]))[0]
        else:
            raise TypeError(f"from_datetime64(): element {i} is {type(value).__name__}; "
                            f"expected a date, datetime, datetime64 or missing value")
    return out
