// The shared format state: the loaded flag and the one published copy of
// the short-date settings (INITDATE writes it, STRDATE and SCANDATE read
// it).
//
// One copy is shared by every caller and a change is seen by all, but
// callers may be on different threads, so the copy is published as a whole:
// a sequence lock over words that are themselves atomic.  A reader takes
// the sequence number, copies the words, and retries if a writer was in
// between; it never sees half of one state and half of another.  Writers
// (INITDATE, the first load) are serialised by a spin flag: they are rare
// and short, and a spin flag needs no allocation and no OS service.
#include <atomic>
#include <cstring>

#include "datetext/datetext.h"
#include "platform/platform.h"

namespace temprix {
namespace {

constexpr std::size_t kWords = (sizeof(FormatState) + 7) / 8;
using Words = std::uint64_t[kWords];

// Zero at load: an all-zero FormatState, as the library's load values ask.
constinit std::atomic<std::uint64_t> g_words[kWords] = {};
constinit std::atomic<std::uint32_t> g_sequence{0};  // odd while writing
constinit std::atomic<std::int16_t> g_loaded{0};
constinit std::atomic_flag g_writer = ATOMIC_FLAG_INIT;

class WriterLock {
 public:
  WriterLock() noexcept {
    while (g_writer.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~WriterLock() { g_writer.clear(std::memory_order_release); }
  WriterLock(const WriterLock &) = delete;
  WriterLock &operator=(const WriterLock &) = delete;
};

// Caller holds the writer lock.
void publish(const FormatState &state) noexcept {
  Words words = {};
  std::memcpy(words, &state, sizeof state);
  const std::uint32_t seq = g_sequence.load(std::memory_order_relaxed);
  g_sequence.store(seq + 1, std::memory_order_relaxed);
  // Release stores: nothing before them (the odd sequence number) moves
  // after them.
  for (std::size_t i = 0; i < kWords; ++i)
    g_words[i].store(words[i], std::memory_order_release);
  g_sequence.store(seq + 2, std::memory_order_release);
}

// Caller holds the writer lock.
void load_from_profile() noexcept {
  char pattern[kPatternCapacity];
  char separator[kSeparatorCapacity];
  platform::read_profile_string("intl", "sShortDate", "MM/dd/yy", pattern,
                                kPatternCapacity);
  platform::read_profile_string("intl", "sDate", "/", separator,
                                kSeparatorCapacity);
  publish(build_format_state(pattern, separator));
}

}  // namespace

void reload_format_settings() noexcept {
  WriterLock lock;
  load_from_profile();
}

FormatState format_state_snapshot() noexcept {
  // The five words are loaded into scalars and stored into the state one
  // word at a time.  A loop into a word array followed by one memcpy made
  // the compiler read the array back with 16-byte loads right after 8-byte
  // stores, a store-forwarding stall that cost about 6 ns a call, a fifth
  // of a TOJUL.
  static_assert(kWords == 5 && sizeof(FormatState) > 32);
  std::uint64_t w0, w1, w2, w3, w4;
  for (;;) {
    const std::uint32_t before = g_sequence.load(std::memory_order_acquire);
    // Acquire loads: the second sequence load cannot move before them.
    w0 = g_words[0].load(std::memory_order_acquire);
    w1 = g_words[1].load(std::memory_order_acquire);
    w2 = g_words[2].load(std::memory_order_acquire);
    w3 = g_words[3].load(std::memory_order_acquire);
    w4 = g_words[4].load(std::memory_order_acquire);
    if ((before & 1u) == 0 &&
        g_sequence.load(std::memory_order_relaxed) == before)
      break;
  }
  FormatState state;
  auto *out = reinterpret_cast<unsigned char *>(&state);
  std::memcpy(out, &w0, 8);
  std::memcpy(out + 8, &w1, 8);
  std::memcpy(out + 16, &w2, 8);
  std::memcpy(out + 24, &w3, 8);
  std::memcpy(out + 32, &w4, sizeof state - 32);
  return state;
}

bool format_state_loaded() noexcept {
  return g_loaded.load(std::memory_order_acquire) != 0;
}

FormatState format_state_for_use() noexcept {
  if (g_loaded.load(std::memory_order_acquire) == 0) {
    WriterLock lock;
    if (g_loaded.load(std::memory_order_relaxed) == 0) {
      // Published before the flag, so that a reader who sees the flag also
      // sees the loaded settings.
      load_from_profile();
      g_loaded.store(1, std::memory_order_release);
    }
  }
  return format_state_snapshot();
}

}  // namespace temprix
