"""The ``Series.temprix`` accessor, registered when temprix is imported
where pandas is installed: ``s.temprix.parse(format=...)`` is
``temprix.parse(s, format=...)``, and so on for to_datetime, format and
from_datetime64.  Importing it imports pandas."""

import pandas as _pd

from . import _columns


@_pd.api.extensions.register_series_accessor("temprix")
class TemprixAccessor:
    """temprix's vectorised functions on this Series.

    Examples
    --------
    >>> import pandas as pd, temprix
    >>> s = pd.Series(["25.12.1993", "31.02.1993"], name="born")
    >>> s.temprix.parse(format="dd.MM.yyyy", errors="coerce")
    0    150186
    1      <NA>
    Name: born, dtype: Int32
    >>> s.temprix.to_datetime(format="dd.MM.yyyy", errors="coerce")
    0   1993-12-25
    1          NaT
    Name: born, dtype: datetime64[ns]
    """

    def __init__(self, series):
        self._series = series

    def parse(self, format=None, *, strict=False, year_window=None, errors="zero"):
        """`temprix.parse` of this Series."""
        return _columns.parse(self._series, format, strict=strict, year_window=year_window,
                              errors=errors)

    def to_datetime(self, format=None, *, strict=False, year_window=None, errors="raise"):
        """`temprix.to_datetime` of this Series."""
        return _columns.to_datetime(self._series, format, strict=strict,
                                    year_window=year_window, errors=errors)

    def format(self, format=None, *, na=None):
        """`temprix.format` of this Series of day numbers."""
        return _columns.format(self._series, format, na=na)

    def from_datetime64(self):
        """`temprix.from_datetime64` of this Series."""
        return _columns.from_datetime64(self._series)
