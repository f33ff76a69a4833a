// The Windows DLL has no column functions (they are host API), so nothing
// asks for a vector path.  No shared state.
#include "platform/platform.h"

namespace temprix::platform {

const char *simd_level_request() { return nullptr; }

}  // namespace temprix::platform
