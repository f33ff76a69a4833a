// The profile kept in memory for the Linux build, and the profile reader
// over it.  Section and key names match without regard to ASCII case, as in
// the Windows profile.  Guarded by a mutex: the host may set keys on one
// thread while another reloads the settings.  Reading allocates nothing.
//
// The keys sit in an array in the order they were first set, with an
// index from the hash of the case-folded names (position_index.h), so that
// merging n keys into a profile of m takes O(n + m) time.  A removed key
// leaves an empty entry until they outnumber the keys left, when the array
// is packed; the order is kept either way.
#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/position_index.h"
#include "platform/linux/profile_store.h"
#include "platform/platform.h"

namespace temprix::platform {
namespace {

struct Entry {
  // "section\0key\0value\0" from make_assignment(); NULL once removed.
  char *names;
  // The block of the assignment whose value replaced the first one, or NULL.
  char *value_block;
  const char *key;    // in names
  const char *value;  // in names, or in value_block when there is one
  std::uint32_t hash;
};

struct Store {
  Entry *entries = nullptr;
  std::uint32_t count = 0;     // entries in use, removed ones included
  std::uint32_t capacity = 0;  // entries allocated
  std::uint32_t live = 0;      // entries with names
  PositionIndex index;
};

// Constant-initialised and trivially destructible: no code runs at load or
// at exit for them.  The blocks of a profile never cleared stay allocated
// until the process ends.
pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
constinit Store g_store;  // guarded by g_mutex

class Lock {
 public:
  Lock() noexcept { pthread_mutex_lock(&g_mutex); }
  ~Lock() { pthread_mutex_unlock(&g_mutex); }
  Lock(const Lock &) = delete;
  Lock &operator=(const Lock &) = delete;
};

char lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the case-folded section, a NUL, then the case-folded key (the
// NUL keeps "ab"+"c" apart from "a"+"bc": names hold no NUL), mixed.
std::uint64_t fold_into(std::uint64_t h, const char *text, std::size_t length) noexcept {
  for (std::size_t i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(lower(text[i]));
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::uint32_t names_hash(const char *section, std::size_t section_length, const char *key,
                         std::size_t key_length) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  h = fold_into(h, section, section_length);
  h *= 0x100000001b3ULL;  // the NUL between the names
  h = fold_into(h, key, key_length);
  return mix_hash(h);
}

bool same_name(const char *a, const char *b) noexcept {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

// The position of the key, or kNoPosition.  Caller holds g_mutex.
std::uint32_t find_locked(const char *section, const char *key, std::uint32_t hash) noexcept {
  return index_find(g_store.index, hash, [&](std::uint32_t at) {
    const Entry &e = g_store.entries[at];
    return same_name(e.names, section) && same_name(e.key, key);
  });
}

void free_entry(Entry &e) noexcept {
  std::free(e.names);
  std::free(e.value_block);
  e.names = nullptr;
  e.value_block = nullptr;
}

// Moves the entries left up to the front, in order, and indexes them again.
// Allocates nothing.  Caller holds g_mutex.
void pack_locked() noexcept {
  std::uint32_t to = 0;
  for (std::uint32_t from = 0; from < g_store.count; ++from)
    if (g_store.entries[from].names != nullptr) g_store.entries[to++] = g_store.entries[from];
  g_store.count = to;
  index_clear(g_store.index);
  for (std::uint32_t at = 0; at < to; ++at)
    index_insert(g_store.index, g_store.entries[at].hash, at);
}

// Room for `more` new entries: packs first when that makes enough, else
// grows.  False, with nothing changed, when memory runs out or the count
// would pass the index's limit.  Caller holds g_mutex.
bool reserve_locked(std::size_t more) noexcept {
  const std::size_t live_after = std::size_t{g_store.live} + more;
  if (more > kIndexMaxPositions || live_after > kIndexMaxPositions) return false;
  if (!index_reserve(g_store.index, live_after)) return false;
  if (std::size_t{g_store.count} + more <= g_store.capacity) return true;
  if (live_after <= g_store.capacity) {
    pack_locked();
    return true;
  }
  std::size_t capacity = std::size_t{g_store.capacity} * 2;
  if (capacity < live_after) capacity = live_after;
  if (capacity > kIndexMaxPositions) capacity = kIndexMaxPositions;
  pack_locked();  // keeps the positions dense before the array moves
  auto *entries =
      static_cast<Entry *>(std::realloc(g_store.entries, capacity * sizeof(Entry)));
  if (entries == nullptr) return false;  // packed, which changes no key
  g_store.entries = entries;
  g_store.capacity = static_cast<std::uint32_t>(capacity);
  return true;
}

}  // namespace

bool make_assignment(ProfileAssignment &out, const char *section, std::size_t section_length,
                     const char *key, std::size_t key_length, const char *value,
                     std::size_t value_length) noexcept {
  // Offsets are 32-bit; three texts and three NULs.
  constexpr std::size_t kMax = 0xFFFFFFFF;
  if (section_length > kMax / 4 || key_length > kMax / 4 || value_length > kMax / 4)
    return false;
  const std::size_t size = section_length + key_length + value_length + 3;
  auto *block = static_cast<char *>(std::malloc(size));
  if (block == nullptr) return false;
  char *p = block;
  std::memcpy(p, section, section_length);
  p += section_length;
  *p++ = '\0';
  std::memcpy(p, key, key_length);
  p += key_length;
  *p++ = '\0';
  std::memcpy(p, value, value_length);
  p[value_length] = '\0';
  out.block = block;
  out.key_at = static_cast<std::uint32_t>(section_length + 1);
  out.value_at = static_cast<std::uint32_t>(section_length + key_length + 2);
  out.hash = names_hash(section, section_length, key, key_length);
  return true;
}

void free_assignments(ProfileAssignment *list, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    std::free(list[i].block);
    list[i].block = nullptr;
  }
}

bool profile_merge(ProfileAssignment *list, std::size_t count) noexcept {
  const Lock lock;
  // Room for every key as a new one first, so that nothing below fails.
  if (!reserve_locked(count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    ProfileAssignment &a = list[i];
    const char *key = a.block + a.key_at;
    const char *value = a.block + a.value_at;
    const std::uint32_t at = find_locked(a.block, key, a.hash);
    if (at != kNoPosition) {
      Entry &e = g_store.entries[at];
      std::free(e.value_block);
      e.value_block = a.block;
      e.value = value;
    } else {
      const std::uint32_t end = g_store.count++;
      g_store.entries[end] = Entry{a.block, nullptr, key, value, a.hash};
      index_insert(g_store.index, a.hash, end);
      ++g_store.live;
    }
    a.block = nullptr;
  }
  return true;
}

void profile_remove(const char *section, const char *key) noexcept {
  const std::uint32_t hash =
      names_hash(section, std::strlen(section), key, std::strlen(key));
  const Lock lock;
  const std::uint32_t at = find_locked(section, key, hash);
  if (at == kNoPosition) return;
  index_erase(g_store.index, hash, at);
  free_entry(g_store.entries[at]);
  --g_store.live;
  // Pack once the removed entries outnumber the rest (and are more than a
  // few), so that the array stays within twice the keys it holds.
  const std::uint32_t removed = g_store.count - g_store.live;
  if (removed > 16 && removed > g_store.live) pack_locked();
}

void profile_remove_all() noexcept {
  const Lock lock;
  for (std::uint32_t at = 0; at < g_store.count; ++at) free_entry(g_store.entries[at]);
  std::free(g_store.entries);
  index_free(g_store.index);
  g_store = Store{};
}

void profile_visit(ProfileVisitor visit, void *context) noexcept {
  const Lock lock;
  for (std::uint32_t at = 0; at < g_store.count; ++at) {
    const Entry &e = g_store.entries[at];
    if (e.names != nullptr) visit(context, e.names, e.key, e.value);
  }
}

int read_profile_string(const char *section, const char *key, const char *fallback,
                        char *buffer, int capacity) {
  const std::uint32_t hash =
      names_hash(section, std::strlen(section), key, std::strlen(key));
  const Lock lock;
  const std::uint32_t at = find_locked(section, key, hash);
  const char *value = at != kNoPosition ? g_store.entries[at].value : fallback;
  int n = 0;
  for (; n + 1 < capacity && value[n] != '\0'; ++n) buffer[n] = value[n];
  buffer[n] = '\0';
  return n;
}

}  // namespace temprix::platform
