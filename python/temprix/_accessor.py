"""The ``Series.temprix`` accessor: ``s.temprix.parse(format=...)`` is
``temprix.parse(s, format=...)``, and so on for to_datetime, format and
from_datetime64.  temprix does not import pandas: the accessor is
registered as soon as pandas is loaded, at ``import temprix`` if it already
is, or else by a finder on ``sys.meta_path`` that registers it right after
pandas' own import has run (and then leaves ``sys.meta_path``)."""

import importlib.abc
import importlib.util
import sys

from . import _columns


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


def _register(pandas):
    if "temprix" not in getattr(pandas.Series, "_accessors", ()):
        pandas.api.extensions.register_series_accessor("temprix")(TemprixAccessor)


class _Loader(importlib.abc.Loader):
    """pandas' own loader, then the registration."""

    def __init__(self, loader):
        self._loader = loader

    def create_module(self, found):
        return self._loader.create_module(found)

    def exec_module(self, module):
        self._loader.exec_module(module)
        _register(module)


class _Finder(importlib.abc.MetaPathFinder):
    """Finds pandas as the other finders do, with _Loader around its loader."""

    def find_spec(self, name, path, target=None):
        if name != "pandas":
            return None
        sys.meta_path.remove(self)          # once: and the lookup below skips this finder
        found = importlib.util.find_spec(name)
        loader = None if found is None else found.loader
        if loader is None or not hasattr(loader, "exec_module"):
            return found
        found.loader = _Loader(found.loader)
        return found


def install():
    """Registers the accessor now if pandas is loaded, else when it is."""
    pandas = sys.modules.get("pandas")
    if pandas is not None and hasattr(pandas, "api"):
        _register(pandas)
    elif not any(isinstance(f, _Finder) for f in sys.meta_path):
        sys.meta_path.insert(0, _Finder())
