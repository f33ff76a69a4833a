// Per-instance string tables for the Linux build: the host fills them, and
// the string-resource loader behind DAYNAMEEX reads them.  An instance is
// any pointer the host chooses.  Guarded by a mutex; loading a string
// allocates nothing.
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/linux/string_store.h"
#include "platform/platform.h"

namespace temprix::platform {
namespace {

using Key = std::pair<const void *, std::int16_t>;

std::mutex g_mutex;
std::map<Key, std::string> g_strings;  // guarded by g_mutex

}  // namespace

std::int16_t load_string(const void *instance, std::int16_t id, char *buffer,
                         std::int16_t capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  std::lock_guard lock(g_mutex);
  const auto it = g_strings.find(Key{instance, id});
  std::int16_t n = 0;
  if (it != g_strings.end()) {
    const std::string &text = it->second;
    while (n + 1 < capacity && static_cast<std::size_t>(n) < text.size()) {
      buffer[n] = text[static_cast<std::size_t>(n)];
      ++n;
    }
  }
  buffer[n] = '\0';
  return n;
}

void string_put(const void *instance, std::int16_t id, const char *text) {
  std::lock_guard lock(g_mutex);
  if (text == nullptr)
    g_strings.erase(Key{instance, id});
  else
    g_strings[Key{instance, id}] = text;
}

void string_remove_instance(const void *instance) {
  std::lock_guard lock(g_mutex);
  auto first = g_strings.lower_bound(Key{instance, INT16_MIN});
  auto last = g_strings.upper_bound(Key{instance, INT16_MAX});
  g_strings.erase(first, last);
}

}  // namespace temprix::platform
