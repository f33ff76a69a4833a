// Date text: the short-date settings and the operations that print, read
// and rewrite date text under them.  The settings and the two-digit-year
// window (the base year) are the library's shared state, one copy for every
// caller.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar/calendar.h"
#include "datetext/date_format.h"
#include "datetext/scan.h"
#include "platform/platform.h"

namespace temprix {

// Capacities of the profile reads, NUL included.
inline constexpr int kPatternCapacity = sizeof(FormatState::pattern);
inline constexpr int kSeparatorCapacity = sizeof(FormatState::separator);
inline constexpr int kOutputFormatLength = sizeof(FormatState::output_format) - 1;

// Builds the format state from a pattern and a separator (both NUL-ended,
// any length; only the first 11 and 1 characters are used, as the profile
// read cuts them).  Pure: no shared state.
FormatState build_format_state(const char *pattern, const char *separator) noexcept;

// Reads the profile and publishes a new format state (INITDATE).  Does not
// touch the loaded flag.
void reload_format_settings() noexcept;

// The format state for a text operation: on the first use, sets the loaded
// flag and loads the settings; then returns a consistent copy.
FormatState format_state_for_use() noexcept;

// format_order_for_use(), the field order alone after the same lazy load
// (what SCANDATE reads), is inline at the end of this header.

// The state as it stands, without the lazy load; for tests.
FormatState format_state_snapshot() noexcept;
bool format_state_loaded() noexcept;

// The two-digit-year window [first, first + 99]: base_year() gives its
// first year (1900 at load), inline at the end of this header, and
// year_of_two_digits() below the year a value below 100 stands for.
inline constexpr std::int16_t kFirstWindowYear = 1500;  // SETBASEYEAR(15)
inline constexpr std::int16_t kLastWindowYear = 9900;   // SETBASEYEAR(99)

// SETBASEYEAR: the window [100c, 100c + 99] for a century c in [15, 99];
// returns the previous window's first year / 100, or -1 (and no change)
// for any other century.
std::int16_t set_base_century(std::int16_t century) noexcept;

// temprix_set_year_window: 0, or -1 (and no change) for a first year
// outside [kFirstWindowYear, kLastWindowYear].
int set_year_window(std::int16_t first_year) noexcept;

// scan_date(), the scanner: datetext/scan.h.

// STRDATE / TODATE / TOJUL / LASTDAYOFMONTH.
std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year) noexcept;
std::int16_t print_day_number(char *buffer, day_t n) noexcept;
day_t day_number_from_text(const char *text) noexcept;
day_t rewrite_to_month_end(char *text) noexcept;

// STRDATE under a format state the caller took already, so that an
// operation that both reads and prints (LASTDAYOFMONTH) works under one
// state even if INITDATE runs on another thread in between (reading under
// a taken format: day_number_from_text(text, DateFormat) below).
std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year, const FormatState &format) noexcept;

// What STRDATE and TODATE need of a format state whose output format is one
// of the common three (platform::three_shape_of), packed in one word so
// that a printer reads it with one atomic load and no sequence check: the
// shape and its two separators (bytes 0 to 2), the field order (byte 3)
// and 1 when years print with two digits (byte 4).  0 for a state of any
// other output format, which the printer reads whole instead.  Pure.
std::uint64_t print_plan_of(const FormatState &format) noexcept;

// The same unpacked, for any state: a shape of kOther for a state of any
// other output format.  Pure.
struct PrintPlan {
  platform::ThreeShape shape;
  FieldOrder order;
  std::uint8_t two_digit_year;  // 1 when years print with two digits
};
static_assert(sizeof(PrintPlan) <= 8);
PrintPlan print_plan_for(const FormatState &format) noexcept;

// print_date_parts(..., format) for the state a plan of a shape other
// than kOther was made of: the one print of the common layouts, for
// STRDATE, TODATE and the column printer alike.  Writes at most 20
// characters and a NUL (three numbers of at most 6 characters and two
// separators).
[[gnu::always_inline]] inline std::int16_t print_by_plan(char *buffer, const PrintPlan &plan,
                                                        part_t month, part_t day,
                                                        part_t year) noexcept {
  if (plan.two_digit_year != 0) year = static_cast<part_t>(year % 100);  // keeps the sign
  switch (plan.order) {
    case FieldOrder::month_day_year:
      return platform::format_three_shaped(buffer, plan.shape, month, day, year);
    case FieldOrder::day_month_year:
      return platform::format_three_shaped(buffer, plan.shape, day, month, year);
    case FieldOrder::year_month_day:
      break;
  }
  return platform::format_three_shaped(buffer, plan.shape, year, month, day);
}

// The same for a plan whose shape's kind is Kind and whose order is Order,
// both known where it is called (the column printer's loop per layout and
// order), all inline.  Only for the parts of a real date (month [1, 12],
// day [1, 31], year [1582, 32767]) under a plan whose "%02d" fields are the
// month, the day and, with two year digits only, the year: kTwoTwoTwo with
// two year digits, kTwoTwoFour month- or day-first and kFourTwoTwo
// year-first with four.  Every two-digit field then lies in [0, 99] and
// the writer tests only the four-digit one (the column printer's plan_of
// makes any other plan kOther).
template <platform::ThreeKind Kind, FieldOrder Order>
[[gnu::always_inline]] inline std::int16_t print_by_plan_of_kind(char *buffer,
                                                                const PrintPlan &plan,
                                                                part_t month, part_t day,
                                                                part_t year) noexcept {
  if (plan.two_digit_year != 0) year = static_cast<part_t>(year % 100);  // keeps the sign
  if constexpr (Order == FieldOrder::month_day_year) {
    return platform::format_three_of_kind<Kind, true>(buffer, plan.shape, month, day, year);
  } else if constexpr (Order == FieldOrder::day_month_year) {
    return platform::format_three_of_kind<Kind, true>(buffer, plan.shape, day, month, year);
  } else {
    return platform::format_three_of_kind<Kind, true>(buffer, plan.shape, year, month, day);
  }
}

// temprix_todate_as: TODATE under the given pattern and separator (NULL:
// the defaults "MM/dd/yy" and "/"), with a format state of its own; the
// shared settings are neither read nor written.
std::int16_t print_day_number_as(char *buffer, day_t n, const char *pattern,
                                 const char *separator) noexcept;

// temprix_tojul_strict: TOJUL's result for text of exactly the current form
// (three digit runs in the settings' order, joined by the settings'
// separator, nothing else), 0 for any other text.
bool has_strict_form(const char *text, const FormatState &format) noexcept;
day_t day_number_from_strict_text(const char *text) noexcept;

// ---- Reading under settings taken once (the column functions) ------------
// A column call takes the settings once and reads every element under that
// copy, so that a concurrent INITDATE or SETBASEYEAR gives it the old or the
// new settings for all its elements.

// The year of a two-digit value v in [0, 99] under the window of 100 years
// that starts at first_year in [1500, 9900]: v in the window's first century
// from first_year % 100 on, and in the next one below it.  With first_year
// a multiple of 100 (the base year) it is first_year + v.  At most 9999
// (99 in the window from 9900).
constexpr std::int32_t year_of_two_digits(std::int32_t v, std::int32_t first_year) noexcept {
  const std::int32_t cut = first_year % 100;  // [0, 99]
  return first_year - cut + v + (v < cut ? 100 : 0);
}
static_assert(year_of_two_digits(93, 1900) == 1993 && year_of_two_digits(0, 1900) == 1900);
static_assert(year_of_two_digits(49, 1950) == 2049 && year_of_two_digits(50, 1950) == 1950);
static_assert(year_of_two_digits(0, 9900) == 9900 && year_of_two_digits(99, 9900) == 9999);
static_assert(year_of_two_digits(98, 9899) == 9998 && year_of_two_digits(99, 9899) == 9899);
static_assert(year_of_two_digits(82, 1583) == 1682 && year_of_two_digits(83, 1583) == 1583);

// What TOJUL reads: the field order (after the lazy load) and the first
// year of the two-digit window.
struct ReadSettings {
  FieldOrder order;
  std::int16_t first_year;
};
ReadSettings read_settings_for_use() noexcept;
day_t day_number_from_text(const char *text, ReadSettings settings) noexcept;

// Why a strict reading gave 0; the values are those of TEMPRIX_STRICT_* in
// temprix.h.
enum class StrictReason : std::uint8_t { ok = 0, malformed = 1, not_a_date = 2 };
struct StrictReading {
  day_t day;  // temprix_tojul_strict's result
  StrictReason reason;
};
// What the strict reading reads: the whole format state (after the lazy
// load) and the first year of the two-digit window.
using StrictSettings = DateFormat;
StrictSettings strict_settings_for_use() noexcept;

// The shared settings now, after the lazy load (temprix_format_current).
DateFormat current_date_format() noexcept;

// temprix_format_init: the format of a pattern that names a date, or
// false for one that does not (the rule is in temprix.h) or a first year
// outside [kFirstWindowYear, kLastWindowYear] and not 0 (0: 1900).  A NULL
// separator is the pattern's own.  Pure.
bool date_format_of_pattern(const char *pattern, const char *separator,
                            std::int16_t first_year, DateFormat &out) noexcept;

// The text operations under a format the caller holds: no shared state.
day_t day_number_from_text(const char *text, const DateFormat &format) noexcept;
std::int16_t print_day_number(char *buffer, day_t n, const DateFormat &format) noexcept;
day_t rewrite_to_month_end(char *text, const DateFormat &format) noexcept;
StrictReading read_strict(const char *text, const StrictSettings &settings) noexcept;
// Whether any text at all has the strict form under these settings (the
// pattern holds its separator).
bool strict_form_possible(const FormatState &format) noexcept;

// ---- The shared state that TOJUL and TODATE read on every call -----------
// Declared here only so that the reads below are inline; written only by
// format_state.cpp, which defines them: the shared settings, one published
// DateFormat (the format state and the window's first year).
namespace detail {
inline constexpr std::size_t kStateWords = sizeof(DateFormat) / 8;
static_assert(sizeof(DateFormat) % 8 == 0, "the settings are published in whole words");
extern std::atomic<std::uint64_t> g_words[kStateWords];  // the published DateFormat
extern std::atomic<std::int16_t> g_loaded;               // the lazy load's flag
extern std::atomic<std::uint64_t> g_print_plan;          // print_plan_of(its format state)
FieldOrder format_order_after_first_load() noexcept;  // the first load, then the letter
}  // namespace detail

// format_order_for_use() in two steps, for a caller that takes the first
// load out of line: whether the settings are loaded (an acquire load, so
// that once it is true the loaded state is seen), and then the field order.
inline bool format_loaded_for_use() noexcept {
  return detail::g_loaded.load(std::memory_order_acquire) != 0;
}

// The field order; only after format_loaded_for_use() gave true.
inline FieldOrder loaded_format_order() noexcept {
  // One byte of one atomic word: whichever state it comes from, it is that
  // state's field order whole, so it needs no sequence check (the
  // sequence number keeps several words consistent with each other).
  constexpr std::size_t at = offsetof(DateFormat, format) + offsetof(FormatState, order);
  const std::uint64_t word = detail::g_words[at / 8].load(std::memory_order_acquire);
  static_assert(sizeof(FieldOrder) == 1);
  FieldOrder order;
  std::memcpy(&order, reinterpret_cast<const unsigned char *>(&word) + at % 8, 1);
  return order;
}

inline FieldOrder format_order_for_use() noexcept {
  if (!format_loaded_for_use()) [[unlikely]]
    return detail::format_order_after_first_load();
  return loaded_format_order();
}

// The window's first year, [1500, 9900], 1900 at load.  Two bytes of one
// atomic word, read as loaded_format_order reads the order: whole, from
// one published value.  (The name is from the days when the window always
// started on a century.)
inline std::int16_t base_year() noexcept {
  constexpr std::size_t at = offsetof(DateFormat, first_year);
  static_assert(at % 8 + sizeof(std::int16_t) <= 8, "the window lies inside one word");
  const std::uint64_t word = detail::g_words[at / 8].load(std::memory_order_relaxed);
  std::int16_t first_year;
  std::memcpy(&first_year, reinterpret_cast<const unsigned char *>(&word) + at % 8,
              sizeof first_year);
  return first_year;
}

// Sets the window's first year in the published settings, the format
// state unchanged; returns the previous first year.  first_year in [1500,
// 9900] (base_year.cpp checks).
std::int16_t exchange_window(std::int16_t first_year) noexcept;

}  // namespace temprix
