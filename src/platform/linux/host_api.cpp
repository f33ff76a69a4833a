// The host-side C API of the Linux build: how an application fills the
// profile and the string tables that Windows would provide itself.  Every
// failure, memory running out included, is a -1 and a message: nothing
// here throws, and nothing needs the C++ run time.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "temprix.h"
#include "platform/linux/profile_store.h"
#include "platform/linux/string_store.h"
#include "platform/platform.h"

namespace {

using temprix::platform::ProfileAssignment;
using temprix::platform::TextSpan;

static_assert(TEMPRIX_PROFILE_FILE_MAX % (1024 * 1024) == 0,
              "the message gives the limit in MiB");

// strerror_r comes in two kinds (GNU: returns the text; XSI: fills the
// buffer); either way the text of `number`, and strerror's buffer is not
// shared with other threads.
[[maybe_unused]] const char *reason_text(int result, const char *buffer) noexcept {
  return result == 0 ? buffer : "unknown error";
}
[[maybe_unused]] const char *reason_text(const char *result, const char *) noexcept {
  return result;
}

// "<path>: <reason of errno>" into the caller's buffer, cut to its size.
void report_errno(char *error, std::size_t error_size, const char *path, int number) noexcept {
  if (error == nullptr || error_size == 0) return;
  char buffer[128] = "";
  const char *reason = reason_text(strerror_r(number, buffer, sizeof buffer), buffer);
  std::snprintf(error, error_size, "%s: %s", path, reason);
}

// Counts the keys of a file, allocating nothing (the first pass).
bool count_key(void *context, TextSpan, TextSpan, TextSpan) noexcept {
  ++*static_cast<std::size_t *>(context);
  return true;
}

// Makes the assignments of a file's keys into an array sized by the first
// pass (the second pass).
struct Filling {
  ProfileAssignment *list;
  std::size_t made;
};

bool make_key(void *context, TextSpan section, TextSpan key, TextSpan value) noexcept {
  auto &f = *static_cast<Filling *>(context);
  if (!temprix::platform::make_assignment(f.list[f.made], section.data, section.size,
                                          key.data, key.size, value.data, value.size))
    return false;
  ++f.made;
  return true;
}

// Parses the text and merges its keys, or reports why not.  -1 or 0.
int merge_text(const char *path, const char *text, std::size_t size, char *error,
               std::size_t error_size) noexcept {
  std::size_t keys = 0, line = 0;
  const char *what = "";
  if (temprix::platform::parse_ini(text, size, count_key, &keys, line, what) !=
      temprix::platform::IniStatus::kParsed) {
    if (error != nullptr && error_size > 0)
      std::snprintf(error, error_size, "%s:%zu: %s", path, line, what);
    return -1;
  }
  if (keys == 0) return 0;
  auto *list = static_cast<ProfileAssignment *>(std::calloc(keys, sizeof(ProfileAssignment)));
  Filling filling{list, 0};
  const bool made =
      list != nullptr &&
      temprix::platform::parse_ini(text, size, make_key, &filling, line, what) ==
          temprix::platform::IniStatus::kParsed &&
      filling.made == keys;
  const bool merged = made && temprix::platform::profile_merge(list, keys);
  if (list != nullptr && !merged) temprix::platform::free_assignments(list, filling.made);
  std::free(list);
  if (!merged) {
    report_errno(error, error_size, path, ENOMEM);
    return -1;
  }
  return 0;
}

}  // namespace

namespace temprix::platform {

void release_host_stores() {
  profile_remove_all();
  string_remove_all();
}

}  // namespace temprix::platform

extern "C" {

TEMPRIX_API int temprix_profile_set(const char *section, const char *key,
                                    const char *value) {
  if (section == nullptr || key == nullptr) return -1;
  if (value == nullptr) {
    temprix::platform::profile_remove(section, key);
    return 0;
  }
  ProfileAssignment one{};
  if (!temprix::platform::make_assignment(one, section, std::strlen(section), key,
                                          std::strlen(key), value, std::strlen(value)))
    return -1;
  if (!temprix::platform::profile_merge(&one, 1)) {
    temprix::platform::free_assignments(&one, 1);
    return -1;
  }
  return 0;
}

TEMPRIX_API void temprix_profile_clear(void) {
  temprix::platform::profile_remove_all();
}

TEMPRIX_API int temprix_profile_load(const char *path, char *error,
                                     size_t error_size) {
  if (path == nullptr) {
    if (error != nullptr && error_size > 0)
      std::snprintf(error, error_size, "%s", "no profile file named");
    return -1;
  }
  char *text = nullptr;
  std::size_t size = 0;
  int number = 0;
  switch (temprix::platform::read_profile_file(path, text, size, number)) {
    case temprix::platform::FileStatus::kRead:
      break;
    case temprix::platform::FileStatus::kSystemError:
      report_errno(error, error_size, path, number);
      return -1;
    case temprix::platform::FileStatus::kTooLarge:
      if (error != nullptr && error_size > 0)
        std::snprintf(error, error_size, "%s: larger than %d MiB, the most a profile file may hold",
                      path, TEMPRIX_PROFILE_FILE_MAX / (1024 * 1024));
      return -1;
    case temprix::platform::FileStatus::kOutOfMemory:
      report_errno(error, error_size, path, ENOMEM);
      return -1;
  }
  const int result = merge_text(path, text, size, error, error_size);
  std::free(text);
  return result;
}

TEMPRIX_API int temprix_strings_set(const void *instance, int16_t id,
                                    const char *text) {
  if (instance == nullptr) return -1;
  if (text == nullptr) {
    temprix::platform::string_remove(instance, id);
    return 0;
  }
  return temprix::platform::string_put_all(instance, &id, &text, 1) ? 0 : -1;
}

TEMPRIX_API void temprix_strings_clear(const void *instance) {
  temprix::platform::string_remove_instance(instance);
}

}  // extern "C"
