// The scalar functions of the module, one C export each: text to day
// number, day number to text and parts, the calendar queries and the month
// end.  The text functions read the library's shared settings.
#include "binding.h"

#include <temprix.h>

#include <cstring>

namespace temprix_py {
namespace {

// The library writes single-byte text; the separator may be any byte, so
// text comes back as latin-1, the inverse of how a str is read.
PyObject *text_result(const char *text, Py_ssize_t length) {
  // Latin-1 maps each byte to the code point of the same value, so decoding cannot meet an invalid
  // byte and the null error handler is never needed. The length is passed explicitly, so the text
  // need not be measured here, and a length of 0 gives ''.
  return PyUnicode_DecodeLatin1(text, length, nullptr);
}

// One day-number argument, the first and only one.
bool one_day(const char *function, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames,
             std::int32_t &day) {
  static const char *const names[] = {"day"};
  // A borrowed reference, as the arguments are for the length of the call: nothing here releases
  // it.
  PyObject *slot = nullptr;
  // The slot is converted only after parse_args has filled it. On false the callers return nullptr
  // at once, which Python accepts only with an exception set, so both helpers must have set one.
  return parse_args(function, names, 1, args, nargs, kwnames, &slot) &&
         to_int32(slot, function, "day", day);
}

// The shared body of tojul and tojul_strict. The function name is passed down so that argument
// errors can name the function that was called.
PyObject *py_tojul_with(const char *function, bool strict, PyObject *const *args,
                        Py_ssize_t nargs, PyObject *kwnames) {
  static const char *const names[] = {"text"};
  PyObject *slot = nullptr;
  if (!parse_args(function, names, 1, args, nargs, kwnames, &slot)) return nullptr;
  const char *text = nullptr;
  TextKind kind;
  if (!text_argument(slot, function, "text", text, kind)) return nullptr;
  // None and unreadable text are passed as NULL: no date.
  if (!strict) return PyLong_FromLong(TOJUL(text));
  // A C string ends at its first NUL, so a str or bytes holding a valid date, a NUL and more text
  // would otherwise be judged by the part before the NUL alone. The kind is tested first because
  // the check applies to text only; None and unreadable text go on to the strict reader as NULL.
  if (kind == TextKind::text && holds_nul(slot)) return PyLong_FromLong(0);
  return PyLong_FromLong(temprix_tojul_strict(text));
}

PyObject *py_tojul(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  return py_tojul_with("tojul", false, args, nargs, kwnames);
}

PyObject *py_tojul_strict(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                          PyObject *kwnames) {
  return py_tojul_with("tojul_strict", true, args, nargs, kwnames);
}

PyObject *py_todate(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  std::int32_t day = 0;
  if (!one_day("todate", args, nargs, kwnames, day)) return nullptr;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  // TODATE returns the length it wrote, which is used as it stands; a day number outside its range
  // gives length 0 and so ''.
  const std::int16_t n = TODATE(buffer, day);
  return text_result(buffer, n);
}

PyObject *py_format_parts(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                          PyObject *kwnames) {
  static const char *const names[] = {"month", "day", "year"};
  // Not initialised: the slots may be read only once parse_args has returned true, which the order
  // of the conditions below ensures.
  PyObject *slots[3];
  std::int16_t month = 0, day = 0, year = 0;
  // The conditions run left to right and stop at the first failure, so the error of that argument
  // is the one raised and STRDATE is not reached with a partly converted date.
  if (!parse_args("format_parts", names, 3, args, nargs, kwnames, slots) ||
      !to_int16(slots[0], "format_parts", "month", month) ||
      !to_int16(slots[1], "format_parts", "day", day) ||
      !to_int16(slots[2], "format_parts", "year", year)) {
    return nullptr;
  }
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  // The numbers go to STRDATE with no calendar check, so month 13 or day 45 is printed rather than
  // refused.
  const std::int16_t n = STRDATE(buffer, month, day, year);
  return text_result(buffer, n);
}

PyObject *py_to_parts(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  std::int32_t day = 0;
  if (!one_day("to_parts", args, nargs, kwnames, day)) return nullptr;
  std::int16_t m = 0, d = 0, y = 0;
  _FROMJULIAN(&m, &d, &y, day);
  // Each h takes a short, promoted to int in the variable argument list, and makes a Python int;
  // the outer parentheses make the tuple.
  return Py_BuildValue("(hhh)", m, d, y);
}

PyObject *py_day_number(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                        PyObject *kwnames) {
  static const char *const names[] = {"month", "day", "year"};
  PyObject *slots[3];
  std::int16_t month = 0, day = 0, year = 0;
  if (!parse_args("day_number", names, 3, args, nargs, kwnames, slots) ||
      !to_int16(slots[0], "day_number", "month", month) ||
      !to_int16(slots[1], "day_number", "day", day) ||
      !to_int16(slots[2], "day_number", "year", year)) {
    return nullptr;
  }
  // A result of 0 is returned as a value, not raised: only a bad argument raises.
  return PyLong_FromLong(_TOJULIAN(month, day, year));
}

PyObject *py_is_leap_year(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                          PyObject *kwnames) {
  static const char *const names[] = {"year"};
  PyObject *slot = nullptr;
  std::int16_t year = 0;
  if (!parse_args("is_leap_year", names, 1, args, nargs, kwnames, &slot) ||
      !to_int16(slot, "is_leap_year", "year", year)) {
    return nullptr;
  }
  // Any nonzero answer becomes True, so the library need not return exactly 1.
  return PyBool_FromLong(ISLEAPYEAR(year));
}

PyObject *py_days_in_month(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                           PyObject *kwnames) {
  static const char *const names[] = {"month", "year"};
  PyObject *slots[2];
  std::int16_t month = 0, year = 0;
  if (!parse_args("days_in_month", names, 2, args, nargs, kwnames, slots) ||
      !to_int16(slots[0], "days_in_month", "month", month) ||
      !to_int16(slots[1], "days_in_month", "year", year)) {
    return nullptr;
  }
  return PyLong_FromLong(DAYSINMONTH(month, year));
}

PyObject *py_weekday(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  std::int32_t day = 0;
  if (!one_day("weekday", args, nargs, kwnames, day)) return nullptr;
  // The sign follows C's remainder, not Python's: day -8 gives -1 here, while -8 % 7 in Python is
  // 6.
  return PyLong_FromLong(DAYOFWEEK(day));
}

PyObject *py_day_name(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  std::int32_t day = 0;
  if (!one_day("day_name", args, nargs, kwnames, day)) return nullptr;
  // The name stays the library's and is not freed here; text_result copies it into a new str.
  const char *name = DAYNAME(day);
  return text_result(name, static_cast<Py_ssize_t>(std::strlen(name)));
}

PyObject *py_year_of(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  std::int32_t day = 0;
  if (!one_day("year_of", args, nargs, kwnames, day)) return nullptr;
  return PyLong_FromLong(YEARNAME(day));
}

// (text, day): the text rewritten to its month's last day in the output
// format, of the type given (str or bytes), and that day's number; the text
// as given and 0 when it names no date.
PyObject *py_last_day_of_month(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                               PyObject *kwnames) {
  static const char *const names[] = {"text"};
  PyObject *slot = nullptr;
  if (!parse_args("last_day_of_month", names, 1, args, nargs, kwnames, &slot)) return nullptr;
  const char *text = nullptr;
  TextKind kind;
  if (!text_argument(slot, "last_day_of_month", "text", text, kind)) return nullptr;
  // None and unreadable text leave here, before strlen would be given a null pointer. The O format
  // takes a new reference, so the caller gets back the very object it passed.
  if (kind != TextKind::text) return Py_BuildValue("(Oi)", slot, 0);

  // The text may grow to TEMPRIX_DATE_TEXT_MAX; a longer one is copied whole.
  const std::size_t length = std::strlen(text);
  // Must hold at least TEMPRIX_DATE_TEXT_MAX bytes, since the rewrite in place may lengthen a
  // short text.
  char small[64];
  char *buffer = small;
  // One byte more for the NUL: 63 characters fill the array exactly, 64 need 65 bytes and go to
  // the heap.
  if (length + 1 > sizeof small) {
    buffer = static_cast<char *>(PyMem_Malloc(length + 1));
    if (buffer == nullptr) return PyErr_NoMemory();
  }
  // LASTDAYOFMONTH writes into its argument, and the characters of a str or bytes object must not
  // be changed, so it works on a copy.
  std::memcpy(buffer, text, length + 1);
  const std::int32_t day = LASTDAYOFMONTH(buffer);
  PyObject *result = nullptr;
  if (day == 0) {
    // The tuple carries the original object rather than the buffer, which keeps its type and
    // contents as given.
    result = Py_BuildValue("(Oi)", slot, 0);
  } else {
    // Measured again because the rewritten text can differ in length from the one read.
    const auto n = static_cast<Py_ssize_t>(std::strlen(buffer));
    PyObject *rewritten = PyBytes_Check(slot) ? PyBytes_FromStringAndSize(buffer, n)
                                              : text_result(buffer, n);
    // N hands the reference to the tuple, so no release follows; with O the new object would leak.
    // If creating it failed, result stays null with the error already set.
    if (rewritten != nullptr) result = Py_BuildValue("(Ni)", rewritten, day);
  }
  // Every path after the allocation comes through here, including a failed result; the array on
  // the stack must not be passed to PyMem_Free.
  if (buffer != small) PyMem_Free(buffer);
  return result;
}

}  // namespace

// Python keeps pointers to these entries, so the table needs static storage. The all-null entry
// ends it: new functions go before that. The name in an entry should match the one its function
// passes to parse_args, or errors would name another function.
PyMethodDef scalar_methods[] = {
    TEMPRIX_PY_FAST("tojul", py_tojul,
         "tojul(text) -> int\n\nThe day number of date text in the short-date format, 0 when it "
         "names no real date (None and text that is not latin-1 give 0)."),
    TEMPRIX_PY_FAST("tojul_strict", py_tojul_strict,
         "tojul_strict(text) -> int\n\nAs tojul, but only for text of exactly the settings' "
         "form (three runs of digits joined by the separator); 0 otherwise."),
    TEMPRIX_PY_FAST("todate", py_todate,
         "todate(day) -> str\n\nThe date text of a day number; '' outside 0 to LAST_DAY."),
    TEMPRIX_PY_FAST("format_parts", py_format_parts,
         "format_parts(month, day, year) -> str\n\nThe three numbers printed in the short-date "
         "format, not validated."),
    TEMPRIX_PY_FAST("to_parts", py_to_parts,
         "to_parts(day) -> (month, day, year)\n\n(0, 0, 0) outside 0 to LAST_DAY."),
    TEMPRIX_PY_FAST("day_number", py_day_number,
         "day_number(month, day, year) -> int\n\nMonths and days run on; 0 for a negative month "
         "or day or a year before 1582."),
    TEMPRIX_PY_FAST("is_leap_year", py_is_leap_year, "is_leap_year(year) -> bool\n\nGregorian rule, any year."),
    TEMPRIX_PY_FAST("days_in_month", py_days_in_month,
         "days_in_month(month, year) -> int\n\n28 to 31; 0 for a month outside 1 to 12."),
    TEMPRIX_PY_FAST("weekday", py_weekday,
         "weekday(day) -> int\n\nday % 7 truncated: 0 Friday, 1 Saturday ... 6 Thursday; "
         "0 or -1 to -6 for a negative day number."),
    TEMPRIX_PY_FAST("day_name", py_day_name,
         "day_name(day) -> str\n\nThe English weekday name; '' for a day number of 0 or less."),
    TEMPRIX_PY_FAST("year_of", py_year_of, "year_of(day) -> int\n\nThe year; 0 outside 0 to LAST_DAY."),
    TEMPRIX_PY_FAST("last_day_of_month", py_last_day_of_month,
         "last_day_of_month(text) -> (text, day)\n\nThe text rewritten to the last day of its "
         "month and that day's number; (text, 0) unchanged when it names no date."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace temprix_py
