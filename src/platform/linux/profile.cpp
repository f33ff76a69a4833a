// The profile kept in memory for the Linux build, and the profile reader
// over it.  Section and key names match without regard to ASCII case, as in
// the Windows profile.  Guarded by a mutex: the host may set keys on one
// thread while another reloads the settings.  Reading allocates nothing.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/linux/profile_store.h"
#include "platform/platform.h"

namespace temprix::platform {
namespace {

std::mutex g_mutex;
std::vector<ProfileEntry> g_entries;  // guarded by g_mutex

char lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(const std::string &a, const char *b) noexcept {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Caller holds g_mutex.
std::vector<ProfileEntry>::iterator find(const char *section, const char *key) {
  return std::find_if(g_entries.begin(), g_entries.end(),
                      [&](const ProfileEntry &e) {
                        return same_name(e.section, section) && same_name(e.key, key);
                      });
}

// Caller holds g_mutex.
void put_locked(const char *section, const char *key, const char *value) {
  auto it = find(section, key);
  if (value == nullptr) {
    if (it != g_entries.end()) g_entries.erase(it);
  } else if (it != g_entries.end()) {
    it->value = value;
  } else {
    g_entries.push_back({section, key, value});
  }
}

}  // namespace

int read_profile_string(const char *section, const char *key,
                        const char *fallback, char *buffer, int capacity) {
  std::lock_guard lock(g_mutex);
  auto it = find(section, key);
  const char *value = it != g_entries.end() ? it->value.c_str() : fallback;
  int n = 0;
  for (; n + 1 < capacity && value[n] != '\0'; ++n) buffer[n] = value[n];
  buffer[n] = '\0';
  return n;
}

void profile_put(const char *section, const char *key, const char *value) {
  std::lock_guard lock(g_mutex);
  put_locked(section, key, value);
}

void profile_merge(const std::vector<ProfileEntry> &entries) {
  std::lock_guard lock(g_mutex);
  g_entries.reserve(g_entries.size() + entries.size());  // no throw midway
  for (const ProfileEntry &e : entries)
    put_locked(e.section.c_str(), e.key.c_str(), e.value.c_str());
}

void profile_remove_all() {
  std::lock_guard lock(g_mutex);
  g_entries.clear();
}

std::vector<ProfileEntry> profile_entries() {
  std::lock_guard lock(g_mutex);
  return g_entries;
}

}  // namespace temprix::platform
