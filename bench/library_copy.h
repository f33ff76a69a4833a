// A second instance of the library under test in the same process, so
// that its goal rows run interleaved with the first instance's and see the
// same spells of the machine's speed (two processes, one after the other,
// do not: the same loop runs up to 1.7x slower for seconds at a time on a
// shared machine).  Two kinds:
//   - the linked library again, with its column kernels capped at another
//     SIMD level (TEMPRIX_SIMD, read on the instance's first column call);
//   - another build of the library (its path given), at its default level.
// The instance is a private copy of the file, opened with RTLD_LOCAL, so
// its level choice is its own; the library calls none of its own exports
// through the PLT, so nothing of it binds to the first instance.
#pragma once

#include <optional>
#include <string>

#include "temprix.h"

namespace temprix_bench {

// The column exports the goal rows call, from one instance.
struct ColumnExports {
  decltype(&temprix_tojul_fixed) tojul_fixed;
  decltype(&temprix_tojul_column) tojul_column;
  decltype(&temprix_todate_column) todate_column;
};

// The instance the program links.
ColumnExports linked_exports();

// A new instance of the library at `path` (empty: the linked library's
// file) with its kernels capped at `simd_level` (empty: none).  Call after
// the linked instance has made its first column call, so that its own
// level is already chosen.  nullopt, and *error set, when it cannot load.
std::optional<ColumnExports> load_copy(const std::string &path, const std::string &simd_level,
                                       std::string *error);

}  // namespace temprix_bench
