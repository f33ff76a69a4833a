// The one environment variable the library reads: TEMPRIX_SIMD, which
// asks the column functions for a vector path no higher than the one
// named (portable, sse41, avx2 or avx512).  No shared state.
#include <cstdlib>

#include "platform/platform.h"

namespace temprix::platform {

const char *simd_level_request() { return std::getenv("TEMPRIX_SIMD"); }

}  // namespace temprix::platform
