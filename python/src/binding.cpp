// Argument parsing, integer conversions and text reading shared by the
// functions of the extension module; owns the settings lock (see binding.h).
#include "binding.h"

#include <cstring>

namespace temprix_py {

// The mutex is built on the first call, which C++ makes thread-safe, and each later call returns
// the same object.
std::shared_mutex &settings_lock() {
  static std::shared_mutex lock;
  return lock;
}

// Takes CPython's fastcall layout: nargs positional values, then the keyword values in the order
// of kwnames. The slots receive borrowed references. A negative required makes all n arguments
// mandatory. With n = 3, required = 1, one positional value and one keyword matching names[2],
// slots become args[0], Py_None, args[1].
bool parse_args(const char *function, const char *const *names, Py_ssize_t n,
                PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames,
                PyObject **slots, Py_ssize_t required) {
  if (nargs > n) {
    PyErr_Format(PyExc_TypeError, "%s() takes %zd argument%s (%zd given)", function, n,
                 n == 1 ? "" : "s", nargs);
    return false;
  }
  // Clearing the remaining slots lets a null mean "not given yet", which both the duplicate check
  // and the final pass rely on.
  for (Py_ssize_t i = 0; i < n; ++i) slots[i] = i < nargs ? args[i] : nullptr;
  const Py_ssize_t nkw = kwnames == nullptr ? 0 : PyTuple_GET_SIZE(kwnames);
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject *key = PyTuple_GET_ITEM(kwnames, k);
    const char *key_text = PyUnicode_AsUTF8(key);
    if (key_text == nullptr) return false;
    Py_ssize_t i = 0;
    while (i < n && std::strcmp(names[i], key_text) != 0) ++i;
    if (i == n) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%s'", function,
                   key_text);
      return false;
    }
    if (slots[i] != nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", function,
                   key_text);
      return false;
    }
    slots[i] = args[nargs + k];
  }
  for (Py_ssize_t i = 0; i < n; ++i) {
    // An omitted optional argument becomes None, so the caller cannot tell it from an explicit
    // None.
    if (slots[i] == nullptr && required >= 0 && i >= required) {
      slots[i] = Py_None;
    } else if (slots[i] == nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s'", function, names[i]);
      return false;
    }
  }
  return true;
}

// Accepts whatever implements __index__, so a bool passes and a float does not. Both bounds are
// inclusive, and out is written only on success.
bool to_integer(PyObject *value, const char *function, const char *name, long long lo,
                long long hi, long long &out) {
  if (!PyIndex_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s(): argument '%s' must be an integer, not %.100s",
                 function, name, Py_TYPE(value)->tp_name);
    return false;
  }
  PyObject *index = PyNumber_Index(value);
  if (index == nullptr) return false;
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(index, &overflow);
  // -1 is also a valid value, so only a pending exception marks failure. A value too big for long
  // long sets overflow without an exception and is reported by the range check below.
  if (v == -1 && PyErr_Occurred()) {
    Py_DECREF(index);
    return false;
  }
  if (overflow != 0 || v < lo || v > hi) {
    PyErr_Format(PyExc_OverflowError, "%s(): argument '%s' = %S does not fit (%lld to %lld)",
                 function, name, index, lo, hi);
    Py_DECREF(index);
    return false;
  }
  Py_DECREF(index);
  out = v;
  return true;
}

bool to_int16(PyObject *value, const char *function, const char *name, std::int16_t &out) {
  long long v = 0;
  if (!to_integer(value, function, name, INT16_MIN, INT16_MAX, v)) return false;
  out = static_cast<std::int16_t>(v);  // in range: checked above
  return true;
}

bool to_int32(PyObject *value, const char *function, const char *name, std::int32_t &out) {
  long long v = 0;
  if (!to_integer(value, function, name, INT32_MIN, INT32_MAX, v)) return false;
  out = static_cast<std::int32_t>(v);  // in range: checked above
  return true;
}

// On success text points into value's own storage, so it is usable only while value is alive. A
// str with a character above U+00FF gives unreadable, with text null and no exception set.
TextKind read_text(PyObject *value, const char *&text) {
  text = nullptr;
  if (PyUnicode_Check(value)) {
    // A failure here leaves its own exception pending, which text_argument keeps.
    if (PyUnicode_READY(value) != 0) return TextKind::wrong_type;
    if (PyUnicode_KIND(value) != PyUnicode_1BYTE_KIND) return TextKind::unreadable;
    // The canonical data of a ready str ends in a NUL of its kind.
    text = reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(value));
    return TextKind::text;
  }
  if (PyBytes_Check(value)) {
    text = PyBytes_AS_STRING(value);  // always NUL-ended
    return TextKind::text;
  }
  if (value == Py_None) return TextKind::none;
  return TextKind::wrong_type;
}

// Searches the stored length, so the terminating NUL does not count. A str must be ready first, as
// read_text makes it.
bool holds_nul(PyObject *value) {
  if (PyUnicode_Check(value))
    return PyUnicode_KIND(value) == PyUnicode_1BYTE_KIND &&
           std::memchr(PyUnicode_1BYTE_DATA(value), 0,
                       static_cast<std::size_t>(PyUnicode_GET_LENGTH(value))) != nullptr;
  if (PyBytes_Check(value))
    return std::memchr(PyBytes_AS_STRING(value), 0,
                       static_cast<std::size_t>(PyBytes_GET_SIZE(value))) != nullptr;
  return false;
}

// For a fixed-width field: with width 4, "a\0b\0" gives true, while "ab\0\0" and a field filled
// without a NUL give false.
bool text_after_nul(const char *record, std::size_t width) {
  const void *nul = std::memchr(record, 0, width);
  if (nul == nullptr) return false;
  for (const char *p = static_cast<const char *>(nul); p < record + width; ++p)
    if (*p != 0) return true;
  return false;
}

// True also covers none and unreadable, where text is null, so callers must look at kind before
// using text.
bool text_argument(PyObject *value, const char *function, const char *name, const char *&text,
                   TextKind &kind) {
  kind = read_text(value, text);
  if (kind != TextKind::wrong_type) return true;
  if (!PyErr_Occurred()) {
    PyErr_Format(PyExc_TypeError, "%s(): argument '%s' must be str, bytes or None, not %.100s",
                 function, name, Py_TYPE(value)->tp_name);
  }
  return false;
}

}  // namespace temprix_py
