// The string-resource loader on Windows: LoadStringA on the module handle
// (HINSTANCE) that the caller passes as DAYNAMEEX's instance.  No state of
// ours; allocates nothing.
#include <windows.h>

#include "platform/platform.h"

namespace temprix::platform {

std::int16_t load_string(const void *instance, std::int16_t id, char *buffer,
                         std::int16_t capacity) {
  // LoadStringA with a size of 0 would not copy at all (the wide variant
  // hands back a pointer into the resource instead), so a capacity of 0 or
  // less never reaches it.
  if (buffer == nullptr || capacity <= 0) return 0;
  // String IDs are 16-bit unsigned: the ID base + weekday that wraps to a
  // negative 16-bit number names the resource at 32768 and above.
  const UINT resource_id = static_cast<std::uint16_t>(id);
  auto module = static_cast<HINSTANCE>(const_cast<void *>(instance));
  const int copied = LoadStringA(module, resource_id, buffer, capacity);
  if (copied <= 0) {
    // Missing string (or no such module): the contract stores "".
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<std::int16_t>(copied);  // [1, capacity - 1]
}

}  // namespace temprix::platform
