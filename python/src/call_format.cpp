// The format of one vectorised call: the shared settings as they are at the
// start of the call (one snapshot, taken under the settings lock), or the
// pattern and window that the call names, built by temprix_format_init,
// the library's one definition of a pattern that names a date.  Reads the
// shared settings only for the snapshot; writes none.
#include "binding.h"

#include <cstdio>
#include <cstring>

namespace temprix_py {
namespace {

// The pattern that prints as `printed`, the text of 5 January 1993 under
// some format: three runs of digits joined by one separator, each run one
// of 1 / 01 (month), 5 / 05 (day), 93 / 1993 (year).  False for any other
// text (a profile pattern that names no date prints other texts).
bool pattern_of(const char *printed, char *pattern, std::size_t room) {
  const char *fields[3] = {};
  std::size_t lengths[3] = {};
  char separator = '\0';
  const char *p = printed;
  for (int k = 0; k < 3; ++k) {
    fields[k] = p;
    while (*p >= '0' && *p <= '9') ++p;
    lengths[k] = static_cast<std::size_t>(p - fields[k]);
    if (k < 2) {
      if (*p == '\0' || (k == 1 && *p != separator)) return false;
      separator = *p++;
    }
  }
  if (*p != '\0') return false;
  std::size_t used = 0;
  for (int k = 0; k < 3; ++k) {
    const char *letters = nullptr;
    const std::size_t n = lengths[k];
    if (n == 1 && fields[k][0] == '1') letters = "M";
    else if (n == 2 && std::strncmp(fields[k], "01", 2) == 0) letters = "MM";
    else if (n == 1 && fields[k][0] == '5') letters = "d";
    else if (n == 2 && std::strncmp(fields[k], "05", 2) == 0) letters = "dd";
    else if (n == 2 && std::strncmp(fields[k], "93", 2) == 0) letters = "yy";
    else if (n == 4 && std::strncmp(fields[k], "1993", 4) == 0) letters = "yyyy";
    else return false;
    const int wrote = std::snprintf(pattern + used, room - used, k < 2 ? "%s%c" : "%s", letters,
                                    separator);
    if (wrote < 0 || static_cast<std::size_t>(wrote) >= room - used) return false;
    used += static_cast<std::size_t>(wrote);
  }
  return true;
}

// The shared settings' pattern with another window: the snapshot is opaque,
// so its pattern is read back from what it prints, and the result is
// checked to print every probe day as the snapshot does.
bool current_with_window(const temprix_format &current, std::int16_t first_year,
                         const char *function, temprix_format &f) {
  const std::int32_t probe = _TOJULIAN(1, 5, 1993);
  char printed[TEMPRIX_DATE_TEXT_MAX];
  char pattern[16];
  temprix_todate_with(&current, printed, probe);
  if (!pattern_of(printed, pattern, sizeof pattern) ||
      temprix_format_init(&f, pattern, nullptr, first_year) != 0) {
    PyErr_Format(PyExc_ValueError,
                 "%s(): year_window without format needs a shared short-date pattern that names "
                 "a date; this one prints 5 January 1993 as '%s': give format= too",
                 function, printed);
    return false;
  }
  for (const std::int32_t day : {probe, _TOJULIAN(12, 25, 2000), _TOJULIAN(10, 16, 1582)}) {
    char a[TEMPRIX_DATE_TEXT_MAX], b[TEMPRIX_DATE_TEXT_MAX];
    temprix_todate_with(&current, a, day);
    temprix_todate_with(&f, b, day);
    if (std::strcmp(a, b) != 0) {
      PyErr_Format(PyExc_ValueError,
                   "%s(): the shared short-date pattern could not be given another window; "
                   "give format= too",
                   function);
      return false;
    }
  }
  return true;
}

}  // namespace

bool call_format(const char *function, PyObject *pattern, PyObject *year_window,
                 temprix_format &f) {
  std::int16_t first_year = 0;  // 0: the 1900 window
  if (year_window != Py_None) {
    long long value = 0;
    if (!to_integer(year_window, function, "year_window", INT16_MIN, INT16_MAX, value)) {
      return false;
    }
    first_year = static_cast<std::int16_t>(value);  // in range: checked above
    // The library's rule for a window, asked of it with a pattern it takes.
    temprix_format probe;
    if (first_year == 0 || temprix_format_init(&probe, "MM/dd/yy", nullptr, first_year) != 0) {
      PyErr_Format(PyExc_ValueError, "%s(): year_window %d is outside 1500 to 9900", function,
                   static_cast<int>(first_year));
      return false;
    }
  }
  if (pattern == Py_None) {
    temprix_format current;
    {
      const SettingsReader settings;  // no settings function runs meanwhile
      temprix_format_current(&current);
    }
    if (year_window == Py_None) {
      f = current;
      return true;
    }
    return current_with_window(current, first_year, function, f);
  }
  const char *text = nullptr;
  TextKind kind;
  if (!text_argument(pattern, function, "format", text, kind)) return false;
  const Py_ssize_t length =
      PyBytes_Check(pattern) ? PyBytes_GET_SIZE(pattern) : PyUnicode_GET_LENGTH(pattern);
  if (kind != TextKind::text || static_cast<std::size_t>(length) != std::strlen(text) ||
      temprix_format_init(&f, text, nullptr, first_year) != 0) {
    PyErr_Format(PyExc_ValueError,
                 "%s(): format %R names no date: it must be three fields, M or MM (month), d "
                 "or dd (day), yy or yyyy (year), in the order M-d-y, d-M-y or y-M-d, joined "
                 "by one separator (\"dd.MM.yyyy\")",
                 function, pattern);
    return false;
  }
  return true;
}

}  // namespace temprix_py
