// The host-side C API of the Linux build: how an application fills the
// profile and the string tables that Windows would provide itself.
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "temprix.h"
#include "platform/linux/profile_store.h"
#include "platform/linux/string_store.h"

namespace {

// Cuts the message to error_size - 1 characters and a NUL. A null or zero-sized buffer drops it,
// so a caller that wants no text still has the -1 to go by.
void report(char *error, std::size_t error_size, const std::string &message) {
  if (error == nullptr || error_size == 0) return;
  std::snprintf(error, error_size, "%s", message.c_str());
}

// Reads a whole file; false with errno's message on failure.
bool read_file(const char *path, std::string &text, std::string &reason) {
  std::FILE *f = std::fopen(path, "rb");
  if (f == nullptr) {
    reason = std::generic_category().message(errno);
    return false;
  }
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  // fread returns 0 both at the end of the file and on an error, so only ferror tells a complete
  // text from a partial one.
  const bool failed = std::ferror(f) != 0;
  // Taken before fclose, which may overwrite errno.
  const int saved = errno;
  std::fclose(f);
  if (failed) {
    reason = std::generic_category().message(saved);
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

TEMPRIX_API int temprix_profile_set(const char *section, const char *key,
                                    const char *value) {
  // A null value is let through on purpose: profile_put takes it as a request to remove the key.
  if (section == nullptr || key == nullptr) return -1;
  temprix::platform::profile_put(section, key, value);
  return 0;
}

TEMPRIX_API void temprix_profile_clear(void) {
  temprix::platform::profile_remove_all();
}

TEMPRIX_API int temprix_profile_load(const char *path, char *error,
                                     size_t error_size) {
  if (path == nullptr) {
    report(error, error_size, "no profile file named");
    return -1;
  }
  std::string text, reason;
  if (!read_file(path, text, reason)) {
    report(error, error_size, std::string(path) + ": " + reason);
    return -1;
  }
  std::vector<temprix::platform::ProfileEntry> entries;
  int line = 0;
  const char *what = "";
  if (!temprix::platform::parse_ini(text, entries, line, what)) {
    report(error, error_size,
           std::string(path) + ":" + std::to_string(line) + ": " + what);
    return -1;
  }
  // Adds to the profile rather than replacing it: keys the file doesn't name stay, and of two
  // equal keys in the file the later wins. An empty file changes nothing and succeeds.
  temprix::platform::profile_merge(entries);
  return 0;
}

TEMPRIX_API int temprix_strings_set(const void *instance, int16_t id,
                                    const char *text) {
  // Only the instance is checked, since a null text removes the string under that id.
  if (instance == nullptr) return -1;
  temprix::platform::string_put(instance, id, text);
  return 0;
}

TEMPRIX_API void temprix_strings_clear(const void *instance) {
  temprix::platform::string_remove_instance(instance);
}

}  // extern "C"
