// The object path of _parse (object_column.cpp), used by vector.cpp.
#pragma once

#include "binding.h"

#include <cstddef>
#include <cstdint>

namespace temprix_py {

// The sentinels of missing values other than None and NaN, from the Python
// layer (None when pandas is not loaded).
struct Sentinels {
  PyObject *na;
  PyObject *nat;
};

// Day numbers of the `count` elements of `container` (an object ndarray,
// C-contiguous, or the result of PySequence_Fast) into out, under format
// f: str (read as latin-1) and bytes as the column reader reads them, a
// str with a code point above 255 as no date; None, NaN (float or numpy
// floating), sentinels as 0, noted in missing when it is not NULL (count
// bytes, zeroed by the caller).  With the GIL held; it is released while
// the texts are read.  Returns false with the error set: TypeError naming
// the first element of another type, RuntimeError when the container no
// longer has `count` elements at the start of a block (a list resized by
// another thread), MemoryError.
// Where the object path's time went, summed over every call of
// parse_objects on every thread since the module was loaded, in
// nanoseconds of the steady clock: `values` elements read; `held` with the
// GIL (taking and dropping references, the other-type check, the working
// space); `gather` without it, telling the elements apart and copying
// their texts into the records or column layout; `kernel` in the library's
// readers; `wait` taking the GIL back after a block (a turn's spin
// included).  For the benchmark, which says where a value's time goes.
struct ObjectPhases {
  std::uint64_t values, held, gather, kernel, wait;
};
ObjectPhases object_phases();

bool parse_objects(const temprix_format &f, PyObject *container, std::size_t count, bool strict,
                   const Sentinels &s, std::int32_t *out, std::uint8_t *missing);

}  // namespace temprix_py
