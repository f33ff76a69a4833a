"""Settings for the worker processes of a Dask cluster.

The library's settings are process-wide: each worker process has its own
copy, at the defaults when it starts, and a setting made in the client
process does not reach it.  Register this plugin once; it applies the
settings to every worker, now and whenever a worker (re)starts:

    client.register_worker_plugin(temprix.cluster.SettingsPlugin(
        short_date="dd.MM.yyyy", separator=".", base_century=19))

(client.run(temprix.set_short_date, "dd.MM.yyyy", ".") reaches only the
workers running at that moment.)
"""

from distributed.diagnostics.plugin import WorkerPlugin

import temprix


class SettingsPlugin(WorkerPlugin):
    """Applies, in order: the defaults (clear_profile), a profile file, a
    locale, a short-date pattern and separator, a base century.  Arguments
    left None are not applied."""

    name = "temprix-settings"

    def __init__(self, short_date=None, separator=None, base_century=None, profile=None,
                 locale=None):
        self.short_date = short_date
        self.separator = separator
        self.base_century = base_century
        self.profile = profile
        self.locale = locale

    def setup(self, worker=None):
        temprix.clear_profile()
        if self.profile is not None:
            temprix.load_profile(self.profile)
        if self.locale is not None:
            temprix.use_locale(self.locale)
        if self.short_date is not None or self.separator is not None:
            temprix.set_short_date(self.short_date, self.separator)
        if self.base_century is not None:
            temprix.set_base_century(self.base_century)
