// The vectorised functions of the module over the library's column
// functions: _parse (numpy arrays of dtype S, U or object, and any sequence)
// and _format (an int32 array).  Every form of _parse reaches the column
// readers and their vector kernels: S records in place, U records narrowed
// and objects' texts copied block by block into a stack buffer.  _parse
// holds the settings lock shared for the whole call (one state of the
// settings) and releases the GIL while the library reads; _format holds the
// lock too and keeps the GIL, which it needs for each str it makes.
#include "binding.h"

#include <temprix.h>

#include <cmath>
#include <cstring>

#define NO_IMPORT_ARRAY
#define PY_ARRAY_UNIQUE_SYMBOL temprix_py_ARRAY_API
#include <numpy/arrayobject.h>

namespace temprix_py {
namespace {

// The bytes of the UCS-4 ('U') records converted per column call: a stack
// block, so that parse allocates nothing but its result.
constexpr std::size_t kBlockBytes = 32 * 1024;

// Day numbers of `count` fixed-width records, strict or not.
std::size_t read_fixed(bool strict, const char *data, std::size_t width, std::size_t count,
                       std::int32_t *out) {
  return strict ? temprix_tojul_strict_fixed(data, width, count, out)
                : temprix_tojul_fixed(data, width, count, out);
}

// 'S' records are the library's fixed-width layout as they lie in numpy.
void parse_bytes(PyArrayObject *array, bool strict, std::int32_t *out) {
  const auto width = static_cast<std::size_t>(PyArray_ITEMSIZE(array));
  const auto count = static_cast<std::size_t>(PyArray_SIZE(array));
  const char *data = static_cast<const char *>(PyArray_DATA(array));
  if (width == 0) {
    std::memset(out, 0, count * sizeof *out);
    return;
  }
  read_fixed(strict, data, width, count, out);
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
void parse_ucs4(PyArrayObject *array, bool strict, char *block, std::size_t block_bytes,
                std::int32_t *out) {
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
    read_fixed(strict, block, chars, n, out + first);
  }
}

// The missing values of a column other than None: pandas.NA (`na`, None
// when pandas is not loaded) and NaN, as a float or a numpy floating scalar.
bool is_missing(PyObject *item, PyObject *na) {
  if (item == na && na != Py_None) return true;
  if (!PyFloat_Check(item) && !PyArray_IsScalar(item, Floating)) return false;
  const double value = PyFloat_AsDouble(item);
  if (value == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();  // no float after all: not missing, a wrong type
    return false;
  }
  return std::isnan(value);
}

// Python objects: str, bytes, None, NaN (float or numpy floating) and `na`
// (pandas.NA, or None when pandas is not loaded).  With the GIL held, the
// texts of a block of elements are copied into a stack column; the GIL is
// released while the library reads the block.  `items` is re-read after each
// block (a list may have been resized meanwhile): RuntimeError if the
// container changed size.  Raises TypeError naming the first element of any
// other type.
bool parse_objects(PyObject *container, bool strict, PyObject *na, std::int32_t *out) {
  const bool is_array = PyArray_Check(container);
  auto items_of = [&]() -> PyObject *const * {
    return is_array ? static_cast<PyObject *const *>(
                          PyArray_DATA(reinterpret_cast<PyArrayObject *>(container)))
                    : PySequence_Fast_ITEMS(container);
  };
  auto size_of = [&]() -> std::size_t {
    return is_array ? static_cast<std::size_t>(
                          PyArray_SIZE(reinterpret_cast<PyArrayObject *>(container)))
                    : static_cast<std::size_t>(PySequence_Fast_GET_SIZE(container));
  };
  const std::size_t count = size_of();
  constexpr std::size_t kMaxTexts = 2048;
  char data[kBlockBytes];
  std::int32_t offsets[kMaxTexts + 1];

  const SettingsReader settings;  // one state of the settings for every block

  std::size_t first = 0;
  while (first < count) {
    PyObject *const *items = items_of();
    std::size_t n = 0, used = 0;
    offsets[0] = 0;
    while (first + n < count && n < kMaxTexts) {
      const std::size_t i = first + n;
      PyObject *item = items[i] != nullptr ? items[i] : Py_None;  // an unset object slot
      const char *text = nullptr;
      const TextKind kind = read_text(item, text);
      if (kind == TextKind::wrong_type) {
        if (PyErr_Occurred()) return false;
        if (!is_missing(item, na)) {
          PyErr_Format(PyExc_TypeError,
                       "parse(): element %zu is %.100s; expected str, bytes, None, NaN or "
                       "pandas.NA",
                       i, Py_TYPE(item)->tp_name);
          return false;
        }
      }
      const std::size_t length = text == nullptr ? 0 : std::strlen(text);
      if (length > kBlockBytes - used) {
        if (n == 0) {  // alone longer than the block: read where it lies
          if (strict) {
            temprix_tojul_strict_array(&text, 1, out + i);
          } else {
            temprix_tojul_array(&text, 1, out + i);
          }
          ++first;
          continue;
        }
        break;
      }
      if (length != 0) std::memcpy(data + used, text, length);
      used += length;                                  // <= kBlockBytes
      offsets[++n] = static_cast<std::int32_t>(used);  // < 2^31: kBlockBytes is
    }
    if (n == 0) continue;
    Py_BEGIN_ALLOW_THREADS
    if (strict) {
      temprix_tojul_strict_column(data, offsets, n, out + first);
    } else {
      temprix_tojul_column(data, offsets, n, out + first);
    }
    Py_END_ALLOW_THREADS
    first += n;
    if (size_of() != count) {
      PyErr_SetString(PyExc_RuntimeError, "parse(): the sequence changed size during the call");
      return false;
    }
  }
  return true;
}

// _parse(values, strict, na) -> numpy.ndarray[int32] of values' shape.
PyObject *py_parse(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  static const char *const names[] = {"values", "strict", "na"};
  PyObject *slots[3];
  if (!parse_args("_parse", names, 3, args, nargs, kwnames, slots)) return nullptr;
  const int strict = PyObject_IsTrue(slots[1]);
  if (strict < 0) return nullptr;
  PyObject *values = slots[0];
  PyObject *na = slots[2];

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
    if (type == NPY_OBJECT) {
      ok = parse_objects(reinterpret_cast<PyObject *>(array), strict != 0, na, out);
    } else {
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
        {
          std::shared_lock lock(settings_lock());
          if (type == NPY_STRING) {
            parse_bytes(array, strict != 0, out);
          } else {
            parse_ucs4(array, strict != 0, block, block == stack_block ? kBlockBytes : width, out);
          }
        }
        Py_END_ALLOW_THREADS
      }
      if (block != stack_block) PyMem_Free(block);
    }
    Py_DECREF(array);
    if (!ok) {
      Py_DECREF(result);
      return nullptr;
    }
    return result;
  }

  PyObject *sequence = PySequence_Fast(values, "parse(): values must be a sequence or an array");
  if (sequence == nullptr) return nullptr;
  const npy_intp count = PySequence_Fast_GET_SIZE(sequence);
  PyObject *result = PyArray_SimpleNew(1, const_cast<npy_intp *>(&count), NPY_INT32);
  if (result == nullptr ||
      !parse_objects(sequence, strict != 0, na,
                     static_cast<std::int32_t *>(PyArray_DATA(reinterpret_cast<PyArrayObject *>(result))))) {
    Py_XDECREF(result);
    result = nullptr;
  }
  Py_DECREF(sequence);
  return result;
}

// _format(days) -> numpy.ndarray[object] of str, for a C-contiguous int32
// array: block by block through the column printer into a stack buffer.
PyObject *py_format(PyObject *, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  static const char *const names[] = {"days"};
  PyObject *slot = nullptr;
  if (!parse_args("_format", names, 1, args, nargs, kwnames, &slot)) return nullptr;
  if (!PyArray_Check(slot) || PyArray_TYPE(reinterpret_cast<PyArrayObject *>(slot)) != NPY_INT32 ||
      !PyArray_IS_C_CONTIGUOUS(reinterpret_cast<PyArrayObject *>(slot))) {
    PyErr_SetString(PyExc_TypeError, "_format(): days must be a C-contiguous int32 array");
    return nullptr;
  }
  auto *days = reinterpret_cast<PyArrayObject *>(slot);
  PyObject *result = PyArray_SimpleNew(PyArray_NDIM(days), PyArray_DIMS(days), NPY_OBJECT);
  if (result == nullptr) return nullptr;
  auto **items = static_cast<PyObject **>(PyArray_DATA(reinterpret_cast<PyArrayObject *>(result)));
  const auto *day = static_cast<const std::int32_t *>(PyArray_DATA(days));
  const auto count = static_cast<std::size_t>(PyArray_SIZE(days));
  // numpy starts an object array with NULL slots (or None): each is replaced.
  constexpr std::size_t kBlock = 1024;
  char data[kBlock * (TEMPRIX_DATE_TEXT_MAX - 1)];
  std::int32_t offsets[kBlock + 1];
  // Each block is one column call, which reads the settings once; the lock
  // keeps them the same from the first block to the last.  (The settings
  // functions release the GIL while they change them, so holding the GIL
  // alone does not.)
  const SettingsReader settings;
  for (std::size_t first = 0; first < count; first += kBlock) {
    const std::size_t n = count - first < kBlock ? count - first : kBlock;
    temprix_todate_column(day + first, n, data, offsets);
    for (std::size_t i = 0; i < n; ++i) {
      PyObject *text = PyUnicode_DecodeLatin1(data + offsets[i], offsets[i + 1] - offsets[i], nullptr);
      if (text == nullptr) {
        Py_DECREF(result);
        return nullptr;
      }
      PyObject *old = items[first + i];
      items[first + i] = text;
      Py_XDECREF(old);
    }
  }
  return result;
}

}  // namespace

PyMethodDef vector_methods[] = {
    TEMPRIX_PY_FAST("_parse", py_parse, "_parse(values, strict, na) -> ndarray[int32]"),
    TEMPRIX_PY_FAST("_format", py_format, "_format(days) -> ndarray[object]"),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace temprix_py
