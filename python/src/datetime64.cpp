// _days_from_datetime64: the day number of each numpy datetime64 value, the
// calendar day the value falls in (a time of day is floored away, so -1 s is
// 31 December 1969).  Every unit numpy has, with any multiplier, in 64-bit
// arithmetic that checks each step: nothing wraps, a value whose day lies
// outside [1, TEMPRIX_LAST_DAY] gives 0, and so does NaT.  No shared state.
#include "binding.h"

#include <temprix.h>

#include <cstring>

#define NO_IMPORT_ARRAY
#define PY_ARRAY_UNIQUE_SYMBOL temprix_py_ARRAY_API
#include <numpy/arrayobject.h>

namespace temprix_py {
namespace {

constexpr std::int64_t kNaT = INT64_MIN;  // numpy's NaT in every unit
// The day number of 1 January 1970, numpy's origin: the 78 days left of 1582
// after 15 October, then 1583 to 1969, 387 years holding 97 leap years but
// for 1700, 1800 and 1900.  (The tests check it against _TOJULIAN.)
constexpr std::int64_t kEpoch = 78 + 365 * (1970 - 1583) + (97 - 3);
static_assert(kEpoch == 141427);

// A unit finer than a day as the factors of its ticks per day, each at most
// 86400 < 2^17, so that one division step keeps below 2^49 (see floor_by).
// ps holds 8.64e16 ticks a day, fs and as more than 2^63: the factors are
// never multiplied together.
struct FineUnit {
  const char *name;
  int factors;
  std::uint32_t factor[7];
};
constexpr FineUnit kFine[] = {
    {"h", 1, {24}},
    {"m", 1, {1440}},
    {"s", 1, {86400}},
    {"ms", 2, {86400, 1000}},
    {"us", 3, {86400, 1000, 1000}},
    {"ns", 4, {86400, 1000, 1000, 1000}},
    {"ps", 5, {86400, 1000, 1000, 1000, 1000}},
    {"fs", 6, {86400, 1000, 1000, 1000, 1000, 1000}},
    {"as", 7, {86400, 1000, 1000, 1000, 1000, 1000, 1000}},
};

// A signed number hi * 2^32 + lo, 0 <= lo < 2^32: the tick count times the
// multiplier, which may need up to 94 bits.
struct Wide {
  std::int64_t hi;
  std::uint32_t lo;
};

// Floor division rounds toward minus infinity; C++'s / truncates.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return (a % b < 0) ? q - 1 : q;
}

// v * c for c in [1, 2^31): v = vh * 2^32 + vl with vh in [-2^31, 2^31) and
// vl in [0, 2^32), so vh * c stays within 2^62 and vl * c below 2^63.
Wide times(std::int64_t v, std::int64_t c) {
  const std::int64_t vh = floor_div(v, std::int64_t{1} << 32);
  const auto vl = static_cast<std::uint64_t>(v - vh * (std::int64_t{1} << 32));
  const std::uint64_t low = vl * static_cast<std::uint64_t>(c);  // < 2^63
  return {vh * c + static_cast<std::int64_t>(low >> 32), static_cast<std::uint32_t>(low)};
}

// floor(x / f) for f in [1, 2^17]: hi = q f + r with 0 <= r < f, then
// r * 2^32 + lo < f * 2^32 <= 2^49 is divided as an unsigned number, and its
// quotient is below 2^32, the low half of the result.
Wide floor_by(Wide x, std::uint32_t f) {
  const std::int64_t q = floor_div(x.hi, f);
  const auto r = static_cast<std::uint64_t>(x.hi - q * f);  // [0, f)
  const std::uint64_t t = (r << 32) | x.lo;                  // < 2^49
  return {q, static_cast<std::uint32_t>(t / f)};
}

// A day count from 1970 to a day number, 0 outside [1, TEMPRIX_LAST_DAY].
std::int32_t from_epoch_days(std::int64_t days) {
  if (days < 1 - kEpoch || days > TEMPRIX_LAST_DAY - kEpoch) return 0;
  return static_cast<std::int32_t>(days + kEpoch);  // in [1, TEMPRIX_LAST_DAY]
}

// The first day of month (1-12) of a year, 0 unless the year is 1582 to 32767
// (earlier months lie before 16 October 1582, or are that month's day 0).
std::int32_t first_of(std::int64_t year, int month) {
  if (year < 1582 || year > 32767) return 0;
  const std::int32_t day =
      _TOJULIAN(static_cast<temprix_part_t>(month), 1, static_cast<temprix_part_t>(year));
  return day >= 1 ? day : 0;  // 1 October 1582 and before give 0 or less
}

enum class Kind { years, months, days, fine, generic };

std::int32_t day_of(std::int64_t v, Kind kind, std::int64_t c, const FineUnit *fine) {
  if (v == kNaT) return 0;
  std::int64_t n = 0;
  switch (kind) {
    case Kind::generic:
      return 0;  // only NaT has no unit; refused before the loop otherwise
    case Kind::years:  // whole years from 1970
      if (__builtin_mul_overflow(v, c, &n) || n < -100000 || n > 100000) return 0;
      return first_of(1970 + n, 1);
    case Kind::months:  // whole months from January 1970
      if (__builtin_mul_overflow(v, c, &n) || n < -1200000 || n > 1200000) return 0;
      return first_of(1970 + floor_div(n, 12), static_cast<int>(n - 12 * floor_div(n, 12)) + 1);
    case Kind::days:  // c is 7 times the multiplier for weeks
      if (__builtin_mul_overflow(v, c, &n)) return 0;
      return from_epoch_days(n);
    case Kind::fine: {
      Wide x = times(v, c);
      for (int k = 0; k < fine->factors; ++k) x = floor_by(x, fine->factor[k]);
      // Days are hi * 2^32 + lo; |hi| < 2^20 keeps the sum within 2^52.
      if (x.hi < -(1 << 20) || x.hi >= (1 << 20)) return 0;
      return from_epoch_days(x.hi * (std::int64_t{1} << 32) + x.lo);
    }
  }
  return 0;
}

// _days_from_datetime64(ticks, unit, count) -> ndarray[int32] of ticks' shape:
// ticks a C-contiguous int64 array (the datetime64 values' raw counts), unit
// numpy's unit code ("Y", "M", "W", "D", "h" ... "as", "generic") and count
// its multiplier, in [1, 2^31).
PyObject *py_days_from_datetime64(PyObject *, PyObject *const *args, Py_ssize_t nargs,
                                  PyObject *kwnames) {
  static const char *const names[] = {"ticks", "unit", "count"};
  PyObject *slots[3];
  long long count = 0;
  if (!parse_args("_days_from_datetime64", names, 3, args, nargs, kwnames, slots) ||
      !to_integer(slots[2], "_days_from_datetime64", "count", 1, INT32_MAX, count)) {
    return nullptr;
  }
  PyObject *array_object = slots[0];
  if (!PyArray_Check(array_object) ||
      PyArray_TYPE(reinterpret_cast<PyArrayObject *>(array_object)) != NPY_INT64 ||
      !PyArray_IS_C_CONTIGUOUS(reinterpret_cast<PyArrayObject *>(array_object)) ||
      !PyArray_ISNOTSWAPPED(reinterpret_cast<PyArrayObject *>(array_object))) {
    PyErr_SetString(PyExc_TypeError, "_days_from_datetime64(): ticks must be a C-contiguous int64 array");
    return nullptr;
  }
  const char *unit = PyUnicode_Check(slots[1]) ? PyUnicode_AsUTF8(slots[1]) : nullptr;
  if (unit == nullptr) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "_days_from_datetime64(): unit must be str");
    return nullptr;
  }
  Kind kind = Kind::fine;
  const FineUnit *fine = nullptr;
  std::int64_t c = count;
  if (std::strcmp(unit, "Y") == 0) {
    kind = Kind::years;
  } else if (std::strcmp(unit, "M") == 0) {
    kind = Kind::months;
  } else if (std::strcmp(unit, "W") == 0) {
    kind = Kind::days;
    c = 7 * count;  // < 2^34
  } else if (std::strcmp(unit, "D") == 0) {
    kind = Kind::days;
  } else if (std::strcmp(unit, "generic") == 0) {
    kind = Kind::generic;
  } else {
    for (const FineUnit &u : kFine) {
      if (std::strcmp(unit, u.name) == 0) fine = &u;
    }
    if (fine == nullptr) {
      PyErr_Format(PyExc_ValueError, "from_datetime64(): unknown datetime64 unit '%s'", unit);
      return nullptr;
    }
  }

  auto *ticks = reinterpret_cast<PyArrayObject *>(array_object);
  const auto *v = static_cast<const std::int64_t *>(PyArray_DATA(ticks));
  const auto n = static_cast<std::size_t>(PyArray_SIZE(ticks));
  if (kind == Kind::generic) {
    for (std::size_t i = 0; i < n; ++i) {
      if (v[i] != kNaT) {
        PyErr_SetString(PyExc_ValueError,
                        "from_datetime64(): a datetime64 value without a unit (only NaT has none)");
        return nullptr;
      }
    }
  }
  PyObject *result = PyArray_SimpleNew(PyArray_NDIM(ticks), PyArray_DIMS(ticks), NPY_INT32);
  if (result == nullptr) return nullptr;
  auto *out = static_cast<std::int32_t *>(PyArray_DATA(reinterpret_cast<PyArrayObject *>(result)));
  Py_BEGIN_ALLOW_THREADS
  for (std::size_t i = 0; i < n; ++i) out[i] = day_of(v[i], kind, c, fine);
  Py_END_ALLOW_THREADS
  return result;
}

}  // namespace

PyMethodDef datetime64_methods[] = {
    TEMPRIX_PY_FAST("_days_from_datetime64", py_days_from_datetime64,
                    "_days_from_datetime64(ticks, unit, count) -> ndarray[int32]"),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace temprix_py
