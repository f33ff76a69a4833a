// The object path of _parse: day numbers of a column of Python objects
// (str, bytes and missing values), read by the library's column reader
// with the GIL released.  Only taking a reference to each element of a
// block, and dropping it, holds the GIL; everything else (telling the
// elements apart, gathering their bytes into the column layout, reading
// it, fetching the next block's objects into the cache) runs without it.
// No shared state.
#include "object_column.h"

#include <cmath>
#include <cstring>

#define NO_IMPORT_ARRAY
#define PY_ARRAY_UNIQUE_SYMBOL temprix_py_ARRAY_API
#include <numpy/arrayobject.h>

namespace temprix_py {
namespace {

void read_column(const temprix_format &f, bool strict, const char *data,
                 const std::int32_t *offsets, std::size_t count, std::int32_t *out) {
  if (strict) {
    temprix_tojul_strict_column_with(&f, data, offsets, count, out);
  } else {
    temprix_tojul_column_with(&f, data, offsets, count, out);
  }
}

// One NUL-ended text, where it lies.
std::int32_t read_one(const temprix_format &f, bool strict, const char *text) {
  std::int32_t out = 0;
  if (strict) {
    temprix_tojul_strict_array_with(&f, &text, 1, &out);
  } else {
    temprix_tojul_array_with(&f, &text, 1, &out);
  }
  return out;
}

// What an element of an object column is, found without the GIL.
enum Element : std::uint8_t {
  kText,     // read as text (str of one-byte kind, bytes)
  kNoDate,   // a str with a code point above 255: no date, and no missing value
  kMissing,  // None, pandas.NA, pandas.NaT, a float NaN
  kLong,     // a text longer than the data block: read where it lies
  kOther,    // anything else: looked at again with the GIL
};

// A numpy floating scalar NaN (with the GIL): missing too.
bool is_numpy_nan(PyObject *item) {
  if (!PyArray_IsScalar(item, Floating)) return false;
  const double value = PyFloat_AsDouble(item);
  if (value == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();  // no float after all: not missing, a wrong type
    return false;
  }
  return std::isnan(value);
}

// Working space of the object path, allocated once per call (about 600
// KiB).  A block holds kTexts elements: 16,384 measured fastest for
// threads parsing at once (4,096 and 16,384 tried with the next block
// fetched ahead; 2,048 to 65,536 before), as the GIL changes hands once a
// block.  The next block's objects (a short str is 64 bytes) are fetched
// into the cache while the GIL is free; what the core's second-level cache
// cannot keep stays in the shared third level, still far nearer than
// memory.  The column holds the block's texts up to 16 bytes each on
// average; longer ones end the column early and a new one starts.
struct ObjectBlock {
  static constexpr std::size_t kTexts = 16384;
  static constexpr std::size_t kBytes = 16 * kTexts;
  PyObject *refs[kTexts];        // the block's elements, a reference held to each
  std::uintptr_t ahead[kTexts];  // the next block's element addresses: cache hints only
  std::uint8_t kind[kTexts];
  std::int32_t offsets[kTexts + 1];
  char data[kBytes];
};
static_assert(ObjectBlock::kBytes < INT32_MAX, "offsets are int32");
static_assert(sizeof(std::uintptr_t) == sizeof(PyObject *), "an address copied as its bytes");

// Copies the `length` bytes at `from` to `to`, without a call or a
// branch that depends on the length for texts of 4 to 16 bytes (dates are
// 6 to 10): four moves of 4 bytes at 0, min(4, length - 4), min(8, length
// - 4) and length - 4 cover the text, and none reads outside it.
inline void copy_text(char *to, const char *from, std::size_t length) {
  if (length >= 4 && length <= 16) {
    const std::size_t last = length - 4;  // [0, 12]
    const std::size_t second = last < 4 ? last : 4;
    const std::size_t third = last < 8 ? last : 8;
    std::memcpy(to, from, 4);
    std::memcpy(to + second, from + second, 4);
    std::memcpy(to + third, from + third, 4);
    std::memcpy(to + last, from + last, 4);
  } else if (length < 4) {
    for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
  } else {
    std::memcpy(to, from, length);
  }
}

// Without the GIL: reads the n elements whose references the block holds
// into out (and notes the missing ones in missing, when given); returns how
// many are of another type (kOther).  The elements are str and bytes,
// immutable once made ready (done with the GIL before), and the block's
// references keep them alive, so their bytes can be read while other
// threads run, whatever they do to the container.
std::size_t read_block(const temprix_format &f, bool strict, const Sentinels &s, ObjectBlock &b,
                       std::size_t n, std::int32_t *out, std::uint8_t *missing) {
  std::size_t start = 0, used = 0;  // the column being filled: elements [start, i)
  std::size_t others = 0, longs = 0;
  b.offsets[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    PyObject *item = b.refs[i];
    const char *text = nullptr;
    std::size_t length = 0;
    std::uint8_t kind = kText;
    if (PyUnicode_CheckExact(item) && PyUnicode_IS_COMPACT_ASCII(item)) {
      // The common case first: its bytes follow the object's header.
      text = reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(item));
      length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(item));
    } else if (item == Py_None || item == s.na || item == s.nat) {
      kind = kMissing;
    } else if (PyUnicode_Check(item)) {
      if (PyUnicode_KIND(item) == PyUnicode_1BYTE_KIND) {
        text = reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(item));
        length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(item));
      } else {
        kind = kNoDate;
      }
    } else if (PyBytes_Check(item)) {
      text = PyBytes_AS_STRING(item);
      length = static_cast<std::size_t>(PyBytes_GET_SIZE(item));
    } else if (PyFloat_CheckExact(item) && std::isnan(PyFloat_AS_DOUBLE(item))) {
      kind = kMissing;
    } else {
      kind = kOther;
      ++others;
    }
    if (kind == kText && length > ObjectBlock::kBytes) {
      kind = kLong;
      length = 0;
      ++longs;
    }
    if (used + length > ObjectBlock::kBytes) {  // the column is full: read it
      read_column(f, strict, b.data, b.offsets + start, i - start, out + start);
      start = i;
      used = 0;
      b.offsets[start] = 0;
    }
    copy_text(b.data + used, text, length);
    used += length;  // <= kBytes < 2^31
    b.offsets[i + 1] = static_cast<std::int32_t>(used);
    b.kind[i] = kind;
    if (missing != nullptr) missing[i] = kind == kMissing;
  }
  read_column(f, strict, b.data, b.offsets + start, n - start, out + start);
  for (std::size_t i = 0; longs != 0 && i < n; ++i) {
    // The text ends at its first NUL: the str's or bytes' own NUL-ended bytes.
    if (b.kind[i] == kLong) {
      const char *text = PyUnicode_Check(b.refs[i])
                             ? reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(b.refs[i]))
                             : PyBytes_AS_STRING(b.refs[i]);
      out[i] = read_one(f, strict, text);
      --longs;
    }
  }
  return others;
}

// Without the GIL: asks for the cache lines of the next block's objects
// (the two a short str spans), for writing, as its references will be
// taken.  A prefetch never faults, so a pointer that another thread has
// made stale meanwhile costs nothing but the fetch: the pointers are read
// again from the container, with the GIL, before any use.  The addresses
// are kept and added to as integers, never as pointers, since the object
// at one may be gone (or the slot NULL).
void fetch_ahead(const ObjectBlock &b, std::size_t m) {
  for (std::size_t i = 0; i < m; ++i) {
    __builtin_prefetch(reinterpret_cast<const void *>(b.ahead[i]), 1, 3);
    __builtin_prefetch(reinterpret_cast<const void *>(b.ahead[i] + 56), 1, 3);
  }
}

}  // namespace

bool parse_objects(const temprix_format &f, PyObject *container, std::size_t count, bool strict,
                   const Sentinels &s, std::int32_t *out, std::uint8_t *missing) {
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
  if (count == 0) return true;
  auto *block = static_cast<ObjectBlock *>(PyMem_Malloc(sizeof(ObjectBlock)));
  if (block == nullptr) {
    PyErr_NoMemory();
    return false;
  }
  constexpr std::size_t kTexts = ObjectBlock::kTexts;
  bool ok = true;
  std::size_t first = 0;  // the first element of the block to take next
  // The block read last, whose references are still held: [held_first,
  // held_first + held), of which `others` are of another type.
  std::size_t held_first = 0, held = 0, others = 0;
  for (;;) {
    // With the GIL, the block read last is finished: elements of other
    // types looked at, references dropped.
    if (held != 0) {
      std::uint8_t *missing_block = missing != nullptr ? missing + held_first : nullptr;
      for (std::size_t i = 0; ok && others != 0 && i < held; ++i) {
        if (block->kind[i] != kOther) continue;
        --others;
        PyObject *item = block->refs[i];
        if (is_numpy_nan(item)) {
          if (missing_block != nullptr) missing_block[i] = 1;
          continue;
        }
        PyErr_Format(PyExc_TypeError,
                     "parse(): element %zu is %.100s; expected str, bytes, None, NaN, "
                     "pandas.NA or pandas.NaT",
                     held_first + i, Py_TYPE(item)->tp_name);
        ok = false;
      }
      for (std::size_t i = 0; i < held; ++i) Py_DECREF(block->refs[i]);
      held = 0;
    }
    if (!ok || first >= count) break;
    // The next block: a new reference to each element, the one pass that
    // needs the GIL.  `items` is re-read for each block (a list may have
    // been resized meanwhile).
    if (size_of() != count) {
      PyErr_SetString(PyExc_RuntimeError, "parse(): the sequence changed size during the call");
      ok = false;
      break;
    }
    PyObject *const *items = items_of() + first;
    const std::size_t n = count - first < kTexts ? count - first : kTexts;
    std::size_t taken = 0;
    for (; taken < n; ++taken) {
      PyObject *item = items[taken] != nullptr ? items[taken] : Py_None;
      if (PyUnicode_Check(item) && PyUnicode_READY(item) != 0) {
        ok = false;
        break;
      }
      Py_INCREF(item);
      block->refs[taken] = item;
    }
    held_first = first;
    held = taken;
    others = 0;
    if (!ok) continue;  // drops the references taken
    // The pointers of the block after it, as hints for the cache.
    const std::size_t rest = count - first - n;
    const std::size_t m = rest < kTexts ? rest : kTexts;
    std::memcpy(block->ahead, items + n, m * sizeof(PyObject *));
    Py_BEGIN_ALLOW_THREADS
    others = read_block(f, strict, s, *block, n, out + first,
                        missing != nullptr ? missing + first : nullptr);
    fetch_ahead(*block, m);
    Py_END_ALLOW_THREADS
    first += n;
  }
  PyMem_Free(block);
  return ok;
}

}  // namespace temprix_py
