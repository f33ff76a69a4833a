// The benchmark's inputs: one pre-generated set of random real dates, shared
// by every benchmark so that ours and each peer work on the same data.
// Generated with <chrono> only, so building them never calls the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace temprix_bench {

// 2^20, about a million; a power of two so that the benchmark loops can
// wrap their index with a mask.
inline constexpr std::size_t kInputCount = std::size_t{1} << 20;
inline constexpr std::size_t kInputMask = kInputCount - 1;

struct DateParts {
  std::int16_t month;
  std::int16_t day;
  std::int16_t year;
};

// One NUL-terminated date text in a fixed 16-byte slot.
struct DateText {
  char text[16];
};

struct Inputs {
  // The same dates, uniform over 1 January 1583 to 31 December 2100, in
  // every form:
  std::vector<DateParts> parts;
  std::vector<std::int32_t> days;        // library day numbers
  std::vector<DateText> short_texts;     // "MM/dd/yy", e.g. "12/25/93"
  std::vector<DateText> long_texts;      // "MM/dd/yyyy", e.g. "12/25/1993"
  std::vector<DateText> narrow_texts;    // "M/d/yy", e.g. "1/5/93", all real
  // "M/d/yy" texts of the same dates with about 20% replaced by impossible
  // ones: a day past the month's end ("2/30/93", "4/31/05", "1/32/99"), a
  // month above 12 ("13/1/99") or a zero month or day ("0/5/93").
  std::vector<DateText> mixed_texts;
  std::size_t impossible_count = 0;      // how many of mixed_texts
};

// Built once, on first use, from a fixed seed.
const Inputs &inputs();

// The day number of 1 January 1970 (the Unix epoch) and of <chrono>'s
// sys_days epoch: library day number = sys_days count + this.
inline constexpr std::int32_t kDayNumberOfUnixEpoch = 141427;

}  // namespace temprix_bench
