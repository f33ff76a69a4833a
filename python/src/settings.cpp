// The settings functions of the module: short-date pattern and separator,
// the profile, the locale and the base century.  They write the library's
// process-wide state (profile, format settings, base year), each under the
// settings lock, and each takes effect at once: the format is reloaded.
#include "binding.h"

#include <temprix.h>

#include <cstring>

namespace temprix_py {
namespace {

// A text argument written into the profile or named to the loader: str
// (latin-1), bytes or, where allowed, None.  Text that the library cannot
// hold (a code point above 255, a NUL) raises ValueError.
bool setting_text(PyObject *value, const char *function, const char *name, bool none_ok,
                  const char *&text) {
  // On true, `text` is either NULL, for an accepted None, or a NUL-ended text that holds the whole
  // value. On false an exception is set and the caller must not touch the settings.
  TextKind kind;
  if (!text_argument(value, function, name, text, kind)) return false;
  if (kind == TextKind::none) {
    if (none_ok) return true;
    PyErr_Format(PyExc_TypeError, "%s(): argument '%s' must be str or bytes, not None",
                 function, name);
    return false;
  }
  // text_argument gives NULL for unreadable text as well as for None. Without this check a pattern
  // holding U+0100 would pass for None and remove the key instead of being refused.
  if (kind == TextKind::unreadable) {
    PyErr_Format(PyExc_ValueError,
                 "%s(): argument '%s' holds a character above U+00FF; the library reads "
                 "single-byte (latin-1) text",
                 function, name);
    return false;
  }
  // The length Python knows is compared with where C would stop: a bytes value of "M/d", a NUL and
  // "y" has 5 bytes but strlen gives 3. For a str, code points can be compared with bytes because
  // read_text accepts only one byte a character.
  const Py_ssize_t length =
      PyBytes_Check(value) ? PyBytes_GET_SIZE(value) : PyUnicode_GET_LENGTH(value);
  if (static_cast<std::size_t>(length) != std::strlen(text)) {
    PyErr_Format(PyExc_ValueError, "%s(): argument '%s' holds a NUL character", function, name);
    return false;
  }
  return true;
}

// The profile read keeps 11 characters of the pattern and 1 of the
// separator: a longer value is refused rather than cut without a word, as
// the tool and the SQLite extension refuse it.
constexpr std::size_t kPatternMax = 11, kSeparatorMax = 1;

bool within(const char *text, std::size_t max, const char *function, const char *name,
            const char *what) {
  if (text == nullptr || std::strlen(text) <= max) return true;
  PyErr_Format(PyExc_ValueError, "%s(): argument '%s' has %zu characters; %s", function, name,
               std::strlen(text), what);
  return false;
}

// set_short_date(pattern, separator): the profile keys sShortDate and sDate,
// after checking that together they name a date by temprix_format_init, the
// library's one definition.  None for the pattern is the default
// "MM/dd/yy" (the key removed); None for the separator is the one the
// pattern uses (its first character that is not M, d or y), stored as
// sDate, or the default "/" (the key removed) when the pattern is None too.
PyObject *py_set_short_date(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                            PyObject *kwnames) {
  static const char *const names[] = {"pattern", "separator"};
  PyObject *slots[2];
  const char *pattern = nullptr, *separator = nullptr;
  if (!parse_args("set_short_date", names, 2, args, nargs, kwnames, slots, 1) ||
      !setting_text(slots[0], "set_short_date", "pattern", true, pattern) ||
      !setting_text(slots[1], "set_short_date", "separator", true, separator) ||
      !within(pattern, kPatternMax, "set_short_date", "pattern",
              "a pattern has at most 11 characters") ||
      !within(separator, kSeparatorMax, "set_short_date", "separator",
              "the separator is one character (or none)")) {
    return nullptr;
  }
  char derived[2] = "";
  if (separator == nullptr && pattern != nullptr) {
    const char *p = pattern;
    while (*p == 'M' || *p == 'd' || *p == 'y') ++p;
    derived[0] = *p;  // NUL when the pattern has no separator: refused below
    separator = derived;
  }
  temprix_format checked;
  if (temprix_format_init(&checked, pattern != nullptr ? pattern : "MM/dd/yy",
                          separator != nullptr ? separator : "/", 0) != 0) {
    // The separator as checked: the one given, or the one derived.
    PyObject *shown = slots[1];
    if (separator == derived) {
      shown = PyUnicode_DecodeLatin1(derived, static_cast<Py_ssize_t>(std::strlen(derived)), nullptr);
    } else {
      Py_INCREF(shown);
    }
    if (shown == nullptr) return nullptr;
    PyErr_Format(PyExc_ValueError,
                 "set_short_date(): pattern %R with separator %R names no date: a pattern is "
                 "three fields, M or MM (month), d or dd (day), yy or yyyy (year), in the "
                 "order M-d-y, d-M-y or y-M-d, joined by the separator (\"dd.MM.yyyy\" and "
                 "\".\"); settings unchanged",
                 slots[0], shown);
    Py_DECREF(shown);
    return nullptr;
  }
  change_settings([&] {
    temprix_profile_set("intl", "sShortDate", pattern);
    temprix_profile_set("intl", "sDate", separator);
    INITDATE();
    return 0;
  });
  Py_RETURN_NONE;
}

// _set_profile(pattern, separator): writes the two profile keys as given
// (None removes one) and reloads, with no check beyond the text's: the
// profile as a file may hold it, cut to 11 and 1 characters by the read.
// The tests put the shared tables' settings in place through it.
PyObject *py_set_profile(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                         PyObject *kwnames) {
  static const char *const names[] = {"pattern", "separator"};
  PyObject *slots[2];
  const char *pattern = nullptr, *separator = nullptr;
  if (!parse_args("_set_profile", names, 2, args, nargs, kwnames, slots) ||
      !setting_text(slots[0], "_set_profile", "pattern", true, pattern) ||
      !setting_text(slots[1], "_set_profile", "separator", true, separator)) {
    return nullptr;
  }
  change_settings([&] {
    temprix_profile_set("intl", "sShortDate", pattern);
    temprix_profile_set("intl", "sDate", separator);
    INITDATE();
    return 0;
  });
  Py_RETURN_NONE;
}

// Returns None once the file is merged and the format reloaded, or the
// loader's message (the profile then unchanged); the Python layer raises.
PyObject *py_load_profile(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                          PyObject *kwnames) {
  static const char *const names[] = {"path"};
  PyObject *slot = nullptr;
  if (!parse_args("load_profile", names, 1, args, nargs, kwnames, &slot)) return nullptr;
  // The converter returns a new reference, which this function must release. It also refuses a
  // path with an embedded NUL, so path_text is the whole path.
  PyObject *path = nullptr;  // bytes, from str, bytes or os.PathLike
  if (PyUnicode_FSConverter(slot, &path) == 0) return nullptr;
  const char *path_text = PyBytes_AS_STRING(path);
  char message[512] = "";
  // The file is read with the lock held, so parses wait for it, while other Python threads can
  // run. A failed load skips INITDATE, and the format in force stays as it was.
  const int rc = change_settings([&] {
    if (temprix_profile_load(path_text, message, sizeof message) != 0) return -1;
    INITDATE();
    return 0;
  });
  // path_text points into this object, so it may be released only after the load has finished.
  Py_DECREF(path);
  if (rc == 0) Py_RETURN_NONE;
  // A str result means that the load failed, while nullptr is kept for Python exceptions such as a
  // wrong argument type. The decoding reverses the encoding used for the path, so a file name in
  // the message reads as it was given.
  return PyUnicode_DecodeFSDefault(message);
}

PyObject *py_clear_profile(PyObject *, PyObject *) {
  // The reload is what puts the defaults in force; clearing alone would empty the profile but
  // leave the format last read from it. The 0 is there because change_settings expects an int, and
  // it is ignored.
  change_settings([] {
    temprix_profile_clear();
    INITDATE();
    return 0;
  });
  Py_RETURN_NONE;
}

PyObject *py_use_locale(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                        PyObject *kwnames) {
  static const char *const names[] = {"name"};
  PyObject *slot = Py_None;
  // parse_args treats every name as required, so a call with no arguments goes round it and keeps
  // None. Keywords are not counted in nargs: use_locale(name="C") has nargs 0 and one entry in
  // kwnames, and the sum of 1 sends it to parse_args.
  if (nargs + (kwnames ? PyTuple_GET_SIZE(kwnames) : 0) > 0 &&
      !parse_args("use_locale", names, 1, args, nargs, kwnames, &slot)) {
    return nullptr;
  }
  const char *name = nullptr;
  if (!setting_text(slot, "use_locale", "name", true, name)) return nullptr;
  const int rc = change_settings([&] {
    if (temprix_profile_from_locale(name) != 0) return -1;
    INITDATE();
    return 0;
  });
  // The exception is raised after change_settings has returned, because PyErr_Format needs the
  // GIL. %R shows the argument's repr, which is None for a bare use_locale().
  if (rc != 0) {
    PyErr_Format(PyExc_ValueError,
                 "use_locale(): locale %R is not installed or its short-date format does not "
                 "map to a pattern (settings unchanged)",
                 slot);
    return nullptr;
  }
  Py_RETURN_NONE;
}

PyObject *py_set_base_century(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                              PyObject *kwnames) {
  static const char *const names[] = {"century"};
  PyObject *slot = nullptr;
  std::int16_t century = 0;
  // Two limits apply in turn: 40000 does not fit 16 bits and raises OverflowError here, while 14
  // fits and is refused by the library, which becomes the ValueError below.
  if (!parse_args("set_base_century", names, 1, args, nargs, kwnames, &slot) ||
      !to_int16(slot, "set_base_century", "century", century)) {
    return nullptr;
  }
  // One int carries both outcomes: the previous century, or a negative number for a refusal. After
  // set_base_century(20) the two-digit year 24 means 2024.
  const int previous = change_settings([&] { return SETBASEYEAR(century); });
  if (previous < 0) {
    PyErr_Format(PyExc_ValueError,
                 "set_base_century(): century %d is outside 15 to 99 (nothing changed)",
                 static_cast<int>(century));
    return nullptr;
  }
  return PyLong_FromLong(previous);
}

PyObject *py_set_year_window(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                             PyObject *kwnames) {
  static const char *const names[] = {"first_year"};
  PyObject *slot = nullptr;
  std::int16_t first_year = 0;
  if (!parse_args("set_year_window", names, 1, args, nargs, kwnames, &slot) ||
      !to_int16(slot, "set_year_window", "first_year", first_year)) {
    return nullptr;
  }
  // change_settings returns a single int, which is needed for the status, so the old window comes
  // out through this captured variable. It is read under the same hold as the write, so it is the
  // window this call replaced, even if another thread sets one at about the same time. With
  // first_year 1950, 50 means 1950 and 49 means 2049.
  int previous = 0;
  const int rc = change_settings([&] {
    previous = temprix_year_window();
    return temprix_set_year_window(first_year);
  });
  if (rc != 0) {
    PyErr_Format(PyExc_ValueError,
                 "set_year_window(): first year %d is outside 1500 to 9900 (nothing changed)",
                 static_cast<int>(first_year));
    return nullptr;
  }
  return PyLong_FromLong(previous);
}

PyObject *py_year_window(PyObject *, PyObject *) { return PyLong_FromLong(temprix_year_window()); }

PyObject *py_reload(PyObject *, PyObject *) {
  // The profile itself is left alone; this is the same last step that the profile setters above
  // already run, so there is no need to call reload after them.
  change_settings([] {
    INITDATE();
    return 0;
  });
  Py_RETURN_NONE;
}

}  // namespace

PyMethodDef settings_methods[] = {
    TEMPRIX_PY_FAST("set_short_date", py_set_short_date,
                    "set_short_date(pattern, separator=None)\n\nSets the profile's sShortDate "
                    "and sDate and reloads the format.  A separator of None is the one the "
                    "pattern uses; a pattern of None is the default MM/dd/yy (and then a "
                    "separator of None the default /).  ValueError, nothing changed, for a "
                    "pattern that names no date with its separator."),
    TEMPRIX_PY_FAST("_set_profile", py_set_profile,
                    "_set_profile(pattern, separator)\n\nThe profile keys as given, unchecked."),
    TEMPRIX_PY_FAST("_load_profile", py_load_profile,
                    "_load_profile(path) -> None or the loader's message"),
    {"clear_profile", py_clear_profile, METH_NOARGS,
     PyDoc_STR("clear_profile()\n\nRemoves every profile key and reloads: the defaults.")},
    TEMPRIX_PY_FAST("use_locale", py_use_locale,
                    "use_locale(name=None)\n\nSets the short-date format from a locale's "
                    "(None or '': the environment's) and reloads; ValueError if it cannot."),
    TEMPRIX_PY_FAST("set_base_century", py_set_base_century,
                    "set_base_century(century) -> int\n\nTwo-digit years then fall in "
                    "century*100 ...; returns the previous century.  ValueError outside 15 to "
                    "99."),
    TEMPRIX_PY_FAST("set_year_window", py_set_year_window,
                    "set_year_window(first_year) -> int\n\nA two-digit year v then means the "
                    "year of first_year ... first_year + 99 that is v modulo 100; returns the "
                    "previous window's first year.  ValueError outside 1500 to 9900."),
    {"year_window", py_year_window, METH_NOARGS,
     PyDoc_STR("year_window() -> int\n\nThe first year of the two-digit-year window (1900 "
               "at load).")},
    {"reload", py_reload, METH_NOARGS,
     PyDoc_STR("reload()\n\nReads the format settings from the profile again (INITDATE).")},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace temprix_py
