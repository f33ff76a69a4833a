// The profile reader on Windows: GetProfileStringA, which reads the user's
// profile (section "intl" is the user's regional settings).  No state of
// ours; the system serialises its own profile access.
#include <windows.h>

#include "platform/platform.h"

namespace temprix::platform {

int read_profile_string(const char *section, const char *key,
                        const char *fallback, char *buffer, int capacity) {
  // capacity >= 1 (the callers pass 12 and 2), so the DWORD is never 0 and
  // the system cuts a long value to capacity - 1 characters and a NUL.
  const DWORD stored = GetProfileStringA(section, key, fallback, buffer,
                                         static_cast<DWORD>(capacity));
  return static_cast<int>(stored);  // <= capacity - 1
}

}  // namespace temprix::platform
