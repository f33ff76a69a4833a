// The vectorised functions of the module over the library's column
// functions, each call under one format (call_format: a snapshot of the
// shared settings or the call's own pattern): _parse (numpy arrays of dtype
// S, U or object, and any sequence) and _format (an int32 array).  Every
// form of _parse reaches the column readers and their vector kernels: S
// records in place, U records narrowed, objects' texts copied block by
// block, all with the GIL released; for objects, only taking a reference to
// each element of a block (and dropping it) holds the GIL.
#include "binding.h"
#include "object_column.h"

#include <cstring>

#define NO_IMPORT_ARRAY
#define PY_ARRAY_UNIQUE_SYMBOL temprix_py_ARRAY_API
#include <numpy/arrayobject.h>

namespace temprix_py {
namespace {

// The bytes of the UCS-4 ('U') records converted per column call: a stack
// block.
constexpr std::size_t kBlockBytes = 32 * 1024;

// Day numbers of `count` fixed-width records, strict or not.
void read_fixed(const temprix_format &f, bool strict, const char *data, std::size_t width,
                std::size_t count, std::int32_t *out) {
  if (strict) {
    temprix_tojul_strict_fixed_with(&f, data, width, count, out);
    for (std::size_t i = 0; i < count; ++i)
      if (out[i] != 0 && text_after_nul(data + i * width, width)) out[i] = 0;
  } else {
    temprix_tojul_fixed_with(&f, data, width, count, out);
  }
}

// 'S' records are the library's fixed-width layout as they lie in numpy.
void parse_bytes(const temprix_format &f, PyArrayObject *array, bool strict, std::int32_t *out) {
  const auto width = static_cast<std::size_t>(PyArray_ITEMSIZE(array));
  const auto count = static_cast<std::size_t>(PyArray_SIZE(array));
  const char *data = static_cast<const char *>(PyArray_DATA(array));
  if (width == 0) {
    std::memset(out, 0, count * sizeof *out);
    return;
  }
  read_fixed(f, strict, data, width, count, out);
}

// `n` 'U' records of `chars` code points each to as many latin-1 bytes.  A
// record holding a code point above 255 (even after a NUL: a str is read
// whole) becomes the empty text, which names no date: exactly what the
// scalar functions give for that str.  One flat pass narrows the block and
// notes whether any code point is above 255; only then (rare) are the
// records looked at one by one.
// Sixteen code points to sixteen bytes; `any` collects their bits.  The
// fixed count and the restrict pointers let the compiler use vector
// instructions at -O2.
inline void narrow16(const std::uint32_t *__restrict from, char *__restrict to,
                     std::uint32_t &any) {
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < 16; ++k) {
    bits |= from[k];
    to[k] = static_cast<char>(static_cast<unsigned char>(from[k] & 0xff));
  }
  any |= bits;
}

void narrow_records(const std::uint32_t *from, std::size_t chars, std::size_t n, char *to) {
  const std::size_t total = n * chars;
  std::uint32_t any = 0;
  std::size_t k = 0;
  for (; k + 16 <= total; k += 16) narrow16(from + k, to + k, any);
  for (; k < total; ++k) {
    any |= from[k];
    to[k] = static_cast<char>(static_cast<unsigned char>(from[k] & 0xff));
  }
  if ((any >> 8) == 0) return;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t above = 0;
    for (std::size_t j = 0; j < chars; ++j) above |= from[i * chars + j] >> 8;
    if (above != 0) to[i * chars] = '\0';
  }
}

// 'U' records, native byte order: narrowed block by block into `block` (of
// block_bytes, at least one record) and read as fixed-width text.
void parse_ucs4(const temprix_format &f, PyArrayObject *array, bool strict, char *block,
                std::size_t block_bytes, std::int32_t *out) {
  const std::size_t chars = static_cast<std::size_t>(PyArray_ITEMSIZE(array)) / 4;
  const auto count = static_cast<std::size_t>(PyArray_SIZE(array));
  const auto *data = static_cast<const std::uint32_t *>(PyArray_DATA(array));
  if (chars == 0) {
    std::memset(out, 0, count * sizeof *out);
    return;
  }
  const std::size_t per_block = block_bytes / chars;  // >= 1
  for (std::size_t first = 0; first < count; first += per_block) {
    const std::size_t n = count - first < per_block ? count - first : per_block;
    narrow_records(data + first * chars, chars, n, block);
    read_fixed(f, strict, block, chars, n, out + first);
  }
}

// _parse(values, strict, na, nat, format, year_window, want_missing) ->
// numpy.ndarray[int32] of values' shape; with want_missing true, the tuple
// (that array, a uint8 array of the same shape, 1 for each missing element).
PyObject *parse_values(PyObject *values, bool strict, const Sentinels &sentinels,
                       const temprix_format &f, bool want_missing, PyObject *&missing_array);

PyObject *py_parse(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  static const char *const names[] = {"values", "strict", "na", "nat", "format",
                                      "year_window", "want_missing"};
  PyObject *slots[7];
  if (!parse_args("_parse", names, 7, args, nargs, kwnames, slots)) return nullptr;
  const int strict = PyObject_IsTrue(slots[1]);
  const int want_missing = PyObject_IsTrue(slots[6]);
  if (strict < 0 || want_missing < 0) return nullptr;
  temprix_format f;
  if (!call_format("parse", slots[4], slots[5], f)) return nullptr;
  PyObject *missing = nullptr;
  PyObject *days = parse_values(slots[0], strict != 0, Sentinels{slots[2], slots[3]}, f,
                                want_missing != 0, missing);
  if (days == nullptr || want_missing == 0) return days;
  return Py_BuildValue("(NN)", days, missing);
}

// A uint8 array of zeros shaped as `like` (an int32 result), or nullptr with
// the error set.
PyObject *zeros_like(PyObject *like) {
  auto *a = reinterpret_cast<PyArrayObject *>(like);
  return PyArray_ZEROS(PyArray_NDIM(a), PyArray_DIMS(a), NPY_UINT8, 0);
}

PyObject *parse_values(PyObject *values, bool strict, const Sentinels &sentinels,
                       const temprix_format &f, bool want_missing, PyObject *&missing_array) {
  missing_array = nullptr;
  if (PyArray_Check(values)) {
    auto *given = reinterpret_cast<PyArrayObject *>(values);
    const int type = PyArray_TYPE(given);
    if (type != NPY_STRING && type != NPY_UNICODE && type != NPY_OBJECT) {
      PyErr_SetString(PyExc_TypeError, "_parse(): the array's dtype must be S, U or object");
      return nullptr;
    }
    if (type == NPY_UNICODE && !PyArray_ISNOTSWAPPED(given)) {
      PyErr_SetString(PyExc_TypeError, "_parse(): a U array must be in native byte order");
      return nullptr;
    }
    // A strided array is copied whole; a contiguous one is read in place.
    PyArrayObject *array = PyArray_GETCONTIGUOUS(given);
    if (array == nullptr) return nullptr;
    PyObject *result = PyArray_SimpleNew(PyArray_NDIM(array), PyArray_DIMS(array), NPY_INT32);
    if (result == nullptr) {
      Py_DECREF(array);
      return nullptr;
    }
    auto *out = static_cast<std::int32_t *>(PyArray_DATA(reinterpret_cast<PyArrayObject *>(result)));
    bool ok = true;
    if (want_missing) {
      missing_array = zeros_like(result);
      ok = missing_array != nullptr;
    }
    if (ok && type == NPY_OBJECT) {
      auto *missing = missing_array == nullptr ? nullptr
                                               : static_cast<std::uint8_t *>(PyArray_DATA(
                                                     reinterpret_cast<PyArrayObject *>(missing_array)));
      ok = parse_objects(f, reinterpret_cast<PyObject *>(array),
                         static_cast<std::size_t>(PyArray_SIZE(array)), strict, sentinels, out,
                         missing);
    } else if (ok) {
      // A record wider than the stack block gets a block of its own.
      const std::size_t width = static_cast<std::size_t>(PyArray_ITEMSIZE(array)) / 4;
      char stack_block[kBlockBytes];
      char *block = stack_block;
      if (type == NPY_UNICODE && width > kBlockBytes) {
        block = static_cast<char *>(PyMem_Malloc(width));
        if (block == nullptr) {
          PyErr_NoMemory();
          ok = false;
        }
      }
      if (ok) {
        Py_BEGIN_ALLOW_THREADS
        if (type == NPY_STRING) {
          parse_bytes(f, array, strict, out);
        } else {
          parse_ucs4(f, array, strict, block, block == stack_block ? kBlockBytes : width, out);
        }
        Py_END_ALLOW_THREADS
      }
      if (block != stack_block) PyMem_Free(block);
    }
    Py_DECREF(array);
    if (!ok) {
      Py_DECREF(result);
      Py_CLEAR(missing_array);
      return nullptr;
    }
    return result;
  }

  PyObject *sequence = PySequence_Fast(values, "parse(): values must be a sequence or an array");
  if (sequence == nullptr) return nullptr;
  const npy_intp count = PySequence_Fast_GET_SIZE(sequence);
  PyObject *result = PyArray_SimpleNew(1, const_cast<npy_intp *>(&count), NPY_INT32);
  bool ok = result != nullptr;
  if (ok && want_missing) {
    missing_array = zeros_like(result);
    ok = missing_array != nullptr;
  }
  if (ok) {
    auto *out = static_cast<std::int32_t *>(PyArray_DATA(reinterpret_cast<PyArrayObject *>(result)));
    auto *missing = missing_array == nullptr
                        ? nullptr
                        : static_cast<std::uint8_t *>(
                              PyArray_DATA(reinterpret_cast<PyArrayObject *>(missing_array)));
    ok = parse_objects(f, sequence, static_cast<std::size_t>(count), strict, sentinels, out,
                       missing);
  }
  Py_DECREF(sequence);
  if (!ok) {
    Py_XDECREF(result);
    Py_CLEAR(missing_array);
    return nullptr;
  }
  return result;
}

// The str of each day number printed in one _format call, so that a day
// met again shares the str made the first time (a str is immutable): days
// in real columns repeat, and making a str costs several times more than
// printing the date.  Direct-mapped by the day's low bits, so any 65,536
// consecutive days (179 years) have a slot each; sized to the call (a
// power of two, at most 65,536 slots) and allocated per call.
class TextCache {
 public:
  explicit TextCache(std::size_t count) {
    while (slots_ < count && slots_ < kMaxSlots) slots_ *= 2;
    entries_ = static_cast<Entry *>(PyMem_Calloc(slots_, sizeof(Entry)));
  }
  ~TextCache() {
    if (entries_ == nullptr) return;
    for (std::size_t i = 0; i < slots_; ++i) Py_XDECREF(entries_[i].text);
    PyMem_Free(entries_);
  }
  TextCache(const TextCache &) = delete;
  TextCache &operator=(const TextCache &) = delete;

  bool ok() const { return entries_ != nullptr; }

  // A new reference to the str of `day` (whose printed text is the `length`
  // bytes at `printed`), or nullptr with the error set.
  PyObject *text(std::int32_t day, const char *printed, std::int32_t length) {
    Entry &e = entries_[static_cast<std::uint32_t>(day) & (slots_ - 1)];
    if (e.text == nullptr || e.day != day) {
      PyObject *made = PyUnicode_DecodeLatin1(printed, length, nullptr);
      if (made == nullptr) return nullptr;
      Py_XSETREF(e.text, made);
      e.day = day;
    }
    Py_INCREF(e.text);
    return e.text;
  }

 private:
  static constexpr std::size_t kMaxSlots = 65536;
  struct Entry {
    PyObject *text;
    std::int32_t day;
  };
  std::size_t slots_ = 16;
  Entry *entries_ = nullptr;
};

// _format(days, mask, format, year_window, na) -> numpy.ndarray[object] of
// days' shape, for a C-contiguous int32 array: block by block through the
// column printer into a stack buffer.  A day outside [0, TEMPRIX_LAST_DAY],
// and a day whose mask entry (a C-contiguous uint8 array, or None) is set,
// gives `na` instead of a text.
PyObject *py_format(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  static const char *const names[] = {"days", "mask", "format", "year_window", "na"};
  PyObject *slots[5];
  if (!parse_args("_format", names, 5, args, nargs, kwnames, slots)) return nullptr;
  PyObject *slot = slots[0];
  if (!PyArray_Check(slot) || PyArray_TYPE(reinterpret_cast<PyArrayObject *>(slot)) != NPY_INT32 ||
      !PyArray_IS_C_CONTIGUOUS(reinterpret_cast<PyArrayObject *>(slot))) {
    PyErr_SetString(PyExc_TypeError, "_format(): days must be a C-contiguous int32 array");
    return nullptr;
  }
  auto *days = reinterpret_cast<PyArrayObject *>(slot);
  const auto count = static_cast<std::size_t>(PyArray_SIZE(days));
  const std::uint8_t *mask = nullptr;
  if (slots[1] != Py_None) {
    auto *m = reinterpret_cast<PyArrayObject *>(slots[1]);
    if (!PyArray_Check(slots[1]) || PyArray_TYPE(m) != NPY_UINT8 || !PyArray_IS_C_CONTIGUOUS(m) ||
        static_cast<std::size_t>(PyArray_SIZE(m)) != count) {
      PyErr_SetString(PyExc_TypeError, "_format(): mask must be a C-contiguous uint8 array of days' size");
      return nullptr;
    }
    mask = static_cast<const std::uint8_t *>(PyArray_DATA(m));
  }
  PyObject *na = slots[4];
  temprix_format f;
  if (!call_format("format", slots[2], slots[3], f)) return nullptr;
  PyObject *result = PyArray_SimpleNew(PyArray_NDIM(days), PyArray_DIMS(days), NPY_OBJECT);
  if (result == nullptr) return nullptr;
  TextCache cache(count);
  if (!cache.ok()) {
    Py_DECREF(result);
    return PyErr_NoMemory();
  }
  auto **items = static_cast<PyObject **>(PyArray_DATA(reinterpret_cast<PyArrayObject *>(result)));
  const auto *day = static_cast<const std::int32_t *>(PyArray_DATA(days));
  // numpy starts an object array with NULL slots (or None): each is replaced.
  constexpr std::size_t kBlock = 1024;
  char data[kBlock * (TEMPRIX_DATE_TEXT_MAX - 1)];
  std::int32_t offsets[kBlock + 1];
  for (std::size_t first = 0; first < count; first += kBlock) {
    const std::size_t n = count - first < kBlock ? count - first : kBlock;
    temprix_todate_column_with(&f, day + first, n, data, offsets);
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t d = day[first + i];
      PyObject *text = nullptr;
      if (d < 0 || d > TEMPRIX_LAST_DAY || (mask != nullptr && mask[first + i] != 0)) {
        Py_INCREF(na);
        text = na;
      } else {
        text = cache.text(d, data + offsets[i], offsets[i + 1] - offsets[i]);
        if (text == nullptr) {
          Py_DECREF(result);
          return nullptr;
        }
      }
      PyObject *old = items[first + i];
      items[first + i] = text;
      Py_XDECREF(old);
    }
  }
  return result;
}

// _object_phases(): the totals of object_phases as a tuple of ints.
PyObject *py_object_phases(PyObject *, PyObject *) {
  const ObjectPhases p = object_phases();
  return Py_BuildValue("(KKKKK)", static_cast<unsigned long long>(p.values),
                       static_cast<unsigned long long>(p.held),
                       static_cast<unsigned long long>(p.gather),
                       static_cast<unsigned long long>(p.kernel),
                       static_cast<unsigned long long>(p.wait));
}

}  // namespace

PyMethodDef vector_methods[] = {
    TEMPRIX_PY_FAST("_parse", py_parse,
                    "_parse(values, strict, na, nat, format, year_window, missing) -> "
                    "ndarray[int32]"),
    TEMPRIX_PY_FAST("_format", py_format,
                    "_format(days, mask, format, year_window, na) -> ndarray[object]"),
    {"_object_phases", py_object_phases, METH_NOARGS,
     "_object_phases() -> (values, held, gather, kernel, wait): nanoseconds that the parses "
     "of object columns spent with the GIL, gathering texts without it, in the column "
     "reader and taking the GIL back, summed over all calls and threads since import"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace temprix_py
