// Per-instance string tables for the Linux build: the host fills them, and
// the string-resource loader behind DAYNAMEEX reads them.  An instance is
// any pointer the host chooses.  Guarded by a mutex; loading a string
// allocates nothing.
//
// The strings sit in one dense array, in no particular order, beside an
// index from the hash of (instance, id) (position_index.h): a lookup, a set
// and a removal take constant time, and removing an instance's strings
// time linear in the strings held.  A removed string's place takes the
// last one.
#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/position_index.h"
#include "platform/linux/string_store.h"
#include "platform/platform.h"

namespace temprix::platform {
namespace {

struct Entry {
  const void *instance;
  char *text;  // from malloc
  std::size_t length;
  std::uint32_t hash;
  std::int16_t id;
};

struct Table {
  Entry *entries = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;
  PositionIndex index;
};

// Constant-initialised and trivially destructible: no code runs at load or
// at exit for them.
pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
constinit Table g_table;  // guarded by g_mutex

class Lock {
 public:
  Lock() noexcept { pthread_mutex_lock(&g_mutex); }
  ~Lock() { pthread_mutex_unlock(&g_mutex); }
  Lock(const Lock &) = delete;
  Lock &operator=(const Lock &) = delete;
};

std::uint32_t key_hash(const void *instance, std::int16_t id) noexcept {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(instance));
  const auto number = static_cast<std::uint64_t>(static_cast<std::uint16_t>(id));
  return mix_hash(address * 0x9E3779B97F4A7C15ULL ^ number);
}

// The position of the string, or kNoPosition.  Caller holds g_mutex.
std::uint32_t find_locked(const void *instance, std::int16_t id, std::uint32_t hash) noexcept {
  return index_find(g_table.index, hash, [&](std::uint32_t at) {
    return g_table.entries[at].instance == instance && g_table.entries[at].id == id;
  });
}

// Room for `more` new strings.  False, nothing changed, when memory runs
// out.  Caller holds g_mutex.
bool reserve_locked(std::size_t more) noexcept {
  const std::size_t wanted = std::size_t{g_table.count} + more;
  if (more > kIndexMaxPositions || wanted > kIndexMaxPositions) return false;
  if (!index_reserve(g_table.index, wanted)) return false;
  if (wanted <= g_table.capacity) return true;
  std::size_t capacity = std::size_t{g_table.capacity} * 2;
  if (capacity < wanted) capacity = wanted;
  if (capacity > kIndexMaxPositions) capacity = kIndexMaxPositions;
  auto *entries =
      static_cast<Entry *>(std::realloc(g_table.entries, capacity * sizeof(Entry)));
  if (entries == nullptr) return false;
  g_table.entries = entries;
  g_table.capacity = static_cast<std::uint32_t>(capacity);
  return true;
}

// Removes the string at `at`; the last one takes its place.  Caller holds
// g_mutex.
void remove_at_locked(std::uint32_t at) noexcept {
  Entry &gone = g_table.entries[at];
  index_erase(g_table.index, gone.hash, at);
  std::free(gone.text);
  const std::uint32_t last = --g_table.count;
  if (at != last) {
    gone = g_table.entries[last];
    index_renumber(g_table.index, gone.hash, last, at);
  }
}

}  // namespace

std::int16_t load_string(const void *instance, std::int16_t id, char *buffer,
                         std::int16_t capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const std::uint32_t hash = key_hash(instance, id);
  const Lock lock;
  const std::uint32_t at = find_locked(instance, id, hash);
  std::int16_t n = 0;
  if (at != kNoPosition) {
    const Entry &e = g_table.entries[at];
    while (n + 1 < capacity && static_cast<std::size_t>(n) < e.length) {
      buffer[n] = e.text[n];
      ++n;
    }
  }
  buffer[n] = '\0';
  return n;
}

bool string_put_all(const void *instance, const std::int16_t *ids, const char *const *texts,
                    std::size_t count) noexcept {
  // Copies first, outside the lock; at most 7 are ever asked for at once
  // (a week of names), so they fit a small array.
  constexpr std::size_t kMost = 7;
  if (count > kMost) return false;
  char *copies[kMost] = {};
  std::size_t lengths[kMost] = {};
  bool copied = true;
  for (std::size_t i = 0; i < count && copied; ++i) {
    lengths[i] = std::strlen(texts[i]);
    copies[i] = static_cast<char *>(std::malloc(lengths[i] + 1));
    copied = copies[i] != nullptr;
    if (copied) std::memcpy(copies[i], texts[i], lengths[i] + 1);
  }
  {
    const Lock lock;
    if (copied && reserve_locked(count)) {
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t hash = key_hash(instance, ids[i]);
        const std::uint32_t at = find_locked(instance, ids[i], hash);
        if (at != kNoPosition) {
          Entry &e = g_table.entries[at];
          std::free(e.text);
          e.text = copies[i];
          e.length = lengths[i];
        } else {
          const std::uint32_t end = g_table.count++;
          g_table.entries[end] = Entry{instance, copies[i], lengths[i], hash, ids[i]};
          index_insert(g_table.index, hash, end);
        }
        copies[i] = nullptr;
      }
      return true;
    }
  }
  for (char *copy : copies) std::free(copy);
  return false;
}

void string_remove(const void *instance, std::int16_t id) noexcept {
  const std::uint32_t hash = key_hash(instance, id);
  const Lock lock;
  const std::uint32_t at = find_locked(instance, id, hash);
  if (at != kNoPosition) remove_at_locked(at);
}

void string_remove_instance(const void *instance) noexcept {
  const Lock lock;
  // From the end down: the string moved into a freed place has been seen.
  for (std::uint32_t at = g_table.count; at-- > 0;)
    if (g_table.entries[at].instance == instance) remove_at_locked(at);
  if (g_table.count == 0) {
    std::free(g_table.entries);
    index_free(g_table.index);
    g_table = Table{};
  }
}

void string_remove_all() noexcept {
  const Lock lock;
  for (std::uint32_t at = 0; at < g_table.count; ++at) std::free(g_table.entries[at].text);
  std::free(g_table.entries);
  index_free(g_table.index);
  g_table = Table{};
}

}  // namespace temprix::platform
