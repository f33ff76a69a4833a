"""Calendar routines of the temprix library, for Python.

Date text in the user's short-date format ("12/25/93" under the default
"MM/dd/yy") becomes a day number, 0 = Friday 15 October 1582, and back.
The scalar functions are the library's C functions one for one; parse(),
to_datetime(), format(), to_datetime64() and from_datetime64() do the same
over numpy arrays, pandas Series, Index and Categorical, in C++ with the GIL
released, each under one format for the whole call: its own (format=,
year_window=), which reads and changes no shared setting, or one snapshot
of the shared settings.  Nothing here imports pandas; once pandas is
loaded, the Series.temprix accessor is registered.

Text: a str is read as latin-1 (code points 0 to 255 are the bytes the
library reads, so a str and its .encode("latin-1") give the same result); a
str holding a code point above 255 names no date (0).  bytes are read as
they are.  Text ends at its first NUL, as in C.

Settings (set_short_date, load_profile, clear_profile, use_locale,
set_base_century, set_year_window, reload) are process-wide, as in C: they
change the results of every thread of this process, and of no other process
(on a Dask cluster, set them in every worker, or pass format= instead).
"""

import errno as _errno
import os as _os
import sys as _sys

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
    "parse", "to_datetime", "format", "to_datetime64", "from_datetime64",
]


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


from ._columns import format, from_datetime64, parse, to_datetime, to_datetime64  # noqa: E402

from . import _accessor  # noqa: E402

_accessor.install()  # the Series.temprix accessor, once pandas is loaded
