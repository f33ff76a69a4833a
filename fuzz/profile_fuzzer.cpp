// Fuzz target for temprix_profile_load: any bytes as an INI file.  It
// either loads, or fails with a message and leaves the profile exactly as
// it was; a loaded file's settings then go through INITDATE and STRDATE.
//
// Input: the file's bytes.  The length of the error buffer is taken from
// the input's size (0 to 63 bytes, 0 meaning no buffer), so truncated
// messages are exercised too.  Seeds in fuzz/corpus/profile/.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/profile_store.h"
#include "temprix.h"

namespace {

struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Every key of the profile, in the order the store keeps.
std::vector<ProfileEntry> profile_entries() {
  std::vector<ProfileEntry> entries;
  temprix::platform::profile_visit(
      [](void *context, const char *section, const char *key, const char *value) {
        static_cast<std::vector<ProfileEntry> *>(context)->push_back({section, key, value});
      },
      &entries);
  return entries;
}

std::string g_path;

bool same(const std::vector<ProfileEntry> &a, const std::vector<ProfileEntry> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value)
      return false;
  return true;
}

bool trimmed(const std::string &s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return s.empty() || (!blank(s.front()) && !blank(s.back()));
}

// A CR before the LF ends the line; any other CR is an ordinary character.
bool one_line(const std::string &s) {
  return s.find('\n') == std::string::npos && s.find('\0') == std::string::npos;
}

void write_file(const std::uint8_t *data, std::size_t size) {
  std::FILE *f = std::fopen(g_path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr, "cannot write %s", g_path.c_str());
  FUZZ_CHECK(std::fwrite(data, 1, size, f) == size, "short write to %s", g_path.c_str());
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char path[] = "/tmp/temprix-profile-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  g_path = path;
  std::atexit([] { std::remove(g_path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // A profile that the file may change, keep or fail to change.
  temprix_profile_clear();
  temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
  temprix_profile_set("intl", "sDate", ".");
  temprix_profile_set("Other", "Key", "value");
  const std::vector<ProfileEntry> before = profile_entries();

  write_file(data, size);
  const std::size_t error_size = size % 64;
  std::unique_ptr<char[]> error(error_size ? new char[error_size] : nullptr);
  if (error) std::memset(error.get(), 0x5A, error_size);
  const int rc = temprix_profile_load(g_path.c_str(), error.get(), error_size);
  FUZZ_CHECK(rc == 0 || rc == -1, "temprix_profile_load returned %d", rc);
  const std::vector<ProfileEntry> after = profile_entries();

  if (rc == -1) {
    FUZZ_CHECK(same(before, after), "a failed load changed the profile (%zu keys, now %zu)",
               before.size(), after.size());
    if (error_size > 0) {
      const std::size_t length = strnlen(error.get(), error_size);
      FUZZ_CHECK(length < error_size, "error message not ended within %zu bytes", error_size);
      FUZZ_CHECK(error_size == 1 || length > 0, "empty error message");
      // "<path>:<line>: <what>" or "<path>: <reason>", cut to the buffer.
      const std::string prefix = g_path + ":";
      FUZZ_CHECK(std::strncmp(error.get(), prefix.c_str(), std::min(length, prefix.size())) == 0,
                 "error message \"%s\"", error.get());
    }
  } else {
    for (const ProfileEntry &e : after) {
      FUZZ_CHECK(!e.key.empty() && trimmed(e.key) && trimmed(e.value) && trimmed(e.section),
                 "untrimmed entry [%s] %s=%s", e.section.c_str(), e.key.c_str(), e.value.c_str());
      FUZZ_CHECK(one_line(e.section) && one_line(e.key) && one_line(e.value),
                 "entry spans lines: [%s] %s", e.section.c_str(), e.key.c_str());
    }
    // Merging the same file again changes nothing.
    FUZZ_CHECK(temprix_profile_load(g_path.c_str(), nullptr, 0) == 0, "second load failed");
    FUZZ_CHECK(same(after, profile_entries()), "loading the file twice differs from once");
  }

  // Whatever the profile holds now, the settings build and print in bounds.
  INITDATE();
  std::unique_ptr<char[]> text(new char[TEMPRIX_DATE_TEXT_MAX]);
  const int16_t count = STRDATE(text.get(), -32768, -32768, -32768);
  FUZZ_CHECK(count >= 0 && count < TEMPRIX_DATE_TEXT_MAX &&
                 std::strlen(text.get()) == static_cast<std::size_t>(count),
             "STRDATE under the loaded settings returned %d", count);
  return 0;
}
