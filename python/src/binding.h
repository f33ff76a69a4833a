// What the files of the extension module share: argument parsing for the
// fast-call convention, the checked conversions from Python integers to the
// C widths, and the reading of a Python text as the library's single-byte
// text.  No shared state.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <temprix.h>

#include <cstdint>
#include <mutex>
#include <shared_mutex>

namespace temprix_py {

// Fills slots[0..n) from positional and keyword arguments of a fast call,
// by the names in `names`.  The first `required` slots are required (all
// of them when it is negative); an optional one not given is None.
// Raises TypeError naming the function and argument, as Python does, and
// returns false.
bool parse_args(const char *function, const char *const *names, Py_ssize_t n,
                PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames,
                PyObject **slots, Py_ssize_t required = -1);

// An integer argument in [lo, hi]: any object with __index__ (int, bool,
// numpy integers), not float.  TypeError names the argument when it is no
// integer, OverflowError gives the value and the range when it does not fit.
bool to_integer(PyObject *value, const char *function, const char *name,
                long long lo, long long hi, long long &out);

bool to_int16(PyObject *value, const char *function, const char *name, std::int16_t &out);
bool to_int32(PyObject *value, const char *function, const char *name, std::int32_t &out);

// The library reads NUL-ended single-byte text.  A str is read as latin-1:
// code points 0 to 255 are the bytes 0 to 255, so a str and its
// .encode("latin-1") read alike; a str holding any code point above 255
// cannot be written in one byte a character, so it names no date.  bytes
// are read as they are.  Either way the text ends at its first NUL, as in C.
enum class TextKind { text, none, unreadable, wrong_type };

// Points `text` at the object's bytes (owned by the object, NUL-ended) for
// str (1-byte kind) and bytes.  None gives TextKind::none; a str with a
// code point above 255 gives TextKind::unreadable; any other type gives
// TextKind::wrong_type.  No Python error is set in any case, except that a
// legacy str that fails to be made ready gives wrong_type with the error set.
TextKind read_text(PyObject *value, const char *&text);

// Whether a str (1-byte kind, ready) or bytes holds a NUL before its end:
// text after the NUL, which C would never see.  The strict reading, which
// allows nothing after the date, gives 0 for such text.
bool holds_nul(PyObject *value);

// The same for a fixed-width record of numpy (an 'S' record, or a 'U' one
// narrowed to bytes): a NUL with any other byte after it.  The NULs that
// end a record are numpy's padding, not text.
bool text_after_nul(const char *record, std::size_t width);

// read_text for a scalar argument: None, str or bytes; raises TypeError
// naming the argument for any other type.  `text` is NULL for None and for
// unreadable text, which the C functions read as no date.
bool text_argument(PyObject *value, const char *function, const char *name,
                   const char *&text, TextKind &kind);

// The lock between the settings functions of this module and the
// snapshot a vectorised call takes of the settings (call_format): the
// snapshot is taken with it held shared, so it is one state of the
// settings (format and window), never half of a change.  Holders never
// wait for the GIL, so taking it cannot deadlock.
std::shared_mutex &settings_lock();

// Runs f (which touches no Python object) with the settings lock held
// exclusively and the GIL released while it waits; returns f's result.
template <class F>
int change_settings(F f) {
  int result = 0;
  Py_BEGIN_ALLOW_THREADS
  {
    std::unique_lock lock(settings_lock());
    result = f();
  }
  Py_END_ALLOW_THREADS
  return result;
}

// Holds the settings lock shared for its lifetime; the GIL is released
// while it waits for a settings function to finish.
class SettingsReader {
 public:
  SettingsReader() : lock_(settings_lock(), std::defer_lock) {
    Py_BEGIN_ALLOW_THREADS
    lock_.lock();
    Py_END_ALLOW_THREADS
  }

 private:
  std::shared_lock<std::shared_mutex> lock_;
};

// The format of one vectorised call (call_format.cpp): `pattern` None and
// `year_window` None give a snapshot of the shared settings, taken once;
// a pattern (str or bytes, the library's letters, its separator derived)
// is built by temprix_format_init with the window, 0 (the 1900 window) when
// `year_window` is None; a window alone gives the shared pattern with that
// window.  Raises ValueError (pattern names no date, window outside 1500
// to 9900) or TypeError and returns false.
bool call_format(const char *function, PyObject *pattern, PyObject *year_window,
                 temprix_format &f);

// A method table entry of the fast-call convention.
#define TEMPRIX_PY_FAST(name, function, doc)                                      \
  {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)), \
   METH_FASTCALL | METH_KEYWORDS, PyDoc_STR(doc)}

// Method tables of the files, ended by a zeroed entry.
extern PyMethodDef scalar_methods[];
extern PyMethodDef settings_methods[];
extern PyMethodDef vector_methods[];
extern PyMethodDef datetime64_methods[];

}  // namespace temprix_py
