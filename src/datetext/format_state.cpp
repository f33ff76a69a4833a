// The shared settings: the loaded flag and the one published DateFormat,
// the short-date format state with its print plan and the two-digit
// window's first year (INITDATE writes the format state, SETBASEYEAR and
// temprix_set_year_window the window; STRDATE, SCANDATE and TOJUL read
// them: SCANDATE's read of the field order and TOJUL's of the window are
// inline in datetext.h, STRDATE's of the plan in print.cpp).
//
// One copy is shared by every caller and a change is seen by all, but
// callers may be on different threads, so the copy is published as a whole:
// a sequence lock over words that are themselves atomic.  A reader takes
// the sequence number, copies the words, and retries if a writer was in
// between; it never sees half of one state and half of another.  Writers
// (INITDATE, the first load, the window's setters) are serialised by a
// spin flag: they are rare and short, and a spin flag needs no allocation
// and no OS service.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>

#include "datetext/datetext.h"
#include "datetext/test_hooks.h"
#include "platform/platform.h"

namespace temprix {

namespace detail {
namespace {
// The load value: an all-zero format state, as the library's load values
// ask, and the 1900 window: its two bytes in their word, the rest zero.
constexpr std::size_t kWindowAt = offsetof(DateFormat, first_year);
constexpr std::uint64_t kWindowWord =
    std::uint64_t{1900} << (8 * (std::endian::native == std::endian::little
                                     ? kWindowAt % 8
                                     : 8 - sizeof(std::int16_t) - kWindowAt % 8));
constexpr std::uint64_t load_word(std::size_t i) noexcept {
  return i == kWindowAt / 8 ? kWindowWord : 0;
}
}  // namespace
constinit std::atomic<std::uint64_t> g_words[kStateWords] = {
    load_word(0), load_word(1), load_word(2), load_word(3), load_word(4), load_word(5)};
static_assert(kStateWords == 6);
constinit std::atomic<std::int16_t> g_loaded{0};
constinit std::atomic<std::uint64_t> g_print_plan{0};  // the all-zero state's
}  // namespace detail

#if defined(TEMPRIX_TEST_HOOKS)
constinit std::atomic<test_hooks::Hook> test_hooks::mid_publish{nullptr};
constinit std::atomic<test_hooks::Hook> test_hooks::reader_retry{nullptr};
#endif

namespace {

constexpr std::size_t kWords = detail::kStateWords;
using Words = std::uint64_t[kWords];

using detail::g_loaded;
using detail::g_words;
constinit std::atomic<std::uint32_t> g_sequence{0};  // odd while writing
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
void publish(const DateFormat &value) noexcept {
  Words words = {};
  std::memcpy(words, &value, sizeof value);
  const std::uint32_t seq = g_sequence.load(std::memory_order_relaxed);
  g_sequence.store(seq + 1, std::memory_order_relaxed);
  // Release stores: nothing before them (the odd sequence number) moves
  // after them.
  for (std::size_t i = 0; i < kWords / 2; ++i)
    g_words[i].store(words[i], std::memory_order_release);
  test_hooks::at_mid_publish();
  for (std::size_t i = kWords / 2; i < kWords; ++i)
    g_words[i].store(words[i], std::memory_order_release);
  // One word, read without the sequence number: whichever state a reader
  // finds it from, it is that state's plan whole.
  detail::g_print_plan.store(print_plan_of(value.format), std::memory_order_release);
  g_sequence.store(seq + 2, std::memory_order_release);
}

// The published value as it stands; the caller holds the writer lock, so
// no word changes while it is read.
DateFormat published() noexcept {
  Words words;
  for (std::size_t i = 0; i < kWords; ++i) words[i] = g_words[i].load(std::memory_order_relaxed);
  DateFormat value;
  std::memcpy(&value, words, sizeof value);
  return value;
}

// Caller holds the writer lock.  The window stays as it is.
void load_from_profile() noexcept {
  char pattern[kPatternCapacity];
  char separator[kSeparatorCapacity];
  platform::read_profile_string("intl", "sShortDate", "MM/dd/yy", pattern,
                                kPatternCapacity);
  platform::read_profile_string("intl", "sDate", "/", separator,
                                kSeparatorCapacity);
  DateFormat value = published();
  value.format = build_format_state(pattern, separator);
  publish(value);
}

// The lazy load of the text operations: on the first use, sets the flag
// and loads the settings.
void load_on_first_use() noexcept {
  if (g_loaded.load(std::memory_order_acquire) == 0) {
    WriterLock lock;
    if (g_loaded.load(std::memory_order_relaxed) == 0) {
      // Published before the flag, so that a reader who sees the flag also
      // sees the loaded settings.
      load_from_profile();
      g_loaded.store(1, std::memory_order_release);
    }
  }
}

// One whole published value.  Each word is stored into the copy as it is
// read, so that readers of whole words find them as they were stored.
DateFormat consistent_copy() noexcept {
  DateFormat state;  // every byte is written below
  auto *const bytes = reinterpret_cast<unsigned char *>(&state);
  for (;;) {
    const std::uint32_t before = g_sequence.load(std::memory_order_acquire);
    // Acquire loads: the second sequence load cannot move before them.
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kWords; ++i) {
      const std::uint64_t word = g_words[i].load(std::memory_order_acquire);
      std::memcpy(bytes + 8 * i, &word, 8);
    }
    if ((before & 1u) == 0 &&
        g_sequence.load(std::memory_order_relaxed) == before)
      break;
    test_hooks::at_reader_retry();
  }
  return state;
}

}  // namespace

void reload_format_settings() noexcept {
  WriterLock lock;
  load_from_profile();
}

FormatState format_state_snapshot() noexcept { return consistent_copy().format; }

std::int16_t exchange_window(std::int16_t first_year) noexcept {
  WriterLock lock;
  DateFormat value = published();
  const std::int16_t previous = value.first_year;
  value.first_year = first_year;
  publish(value);
  return previous;
}

DateFormat current_date_format() noexcept {
  load_on_first_use();
  return consistent_copy();
}

bool format_state_loaded() noexcept {
  return g_loaded.load(std::memory_order_acquire) != 0;
}

FormatState format_state_for_use() noexcept {
  load_on_first_use();
  return consistent_copy().format;
}

FieldOrder detail::format_order_after_first_load() noexcept {
  load_on_first_use();
  return format_order_for_use();
}

}  // namespace temprix
