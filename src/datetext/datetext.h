// Date text: the short-date settings and the operations that print, read
// and rewrite date text under them.  The settings and the base year are the
// library's shared state, one copy for every caller.
#pragma once

#include <cstdint>

#include "calendar/calendar.h"

namespace temprix {

// The loaded short-date settings.  Plain data so that a whole state can be
// copied out and published at once (format_state.cpp).
struct FormatState {
  char order = '\0';          // first pattern character: 'M', 'd' or other
  std::int16_t year_digits = 0;   // 2 or 4 once loaded
  char output_format[20] = {};    // at most 19 characters and a NUL
  char separator[2] = {};         // at most 1 character and a NUL
  char pattern[12] = {};          // at most 11 characters and a NUL
};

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

// The state as it stands, without the lazy load; for tests.
FormatState format_state_snapshot() noexcept;
bool format_state_loaded() noexcept;

// Base year for two-digit years: a multiple of 100 in [1500, 9900], 1900 at
// load.
std::int16_t base_year() noexcept;
// SETBASEYEAR: previous century, or -1 (and no change) outside [15, 99].
std::int16_t set_base_century(std::int16_t century) noexcept;

// The three fields of date text, assigned to month, day and year by the
// order letter, and how many fields the scan reached (0 to 3).
struct ScannedDate {
  Parts parts;
  int fields_reached = 0;
};
ScannedDate scan_date(const char *text, char order) noexcept;

// STRDATE / TODATE / TOJUL / LASTDAYOFMONTH.
std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year) noexcept;
std::int16_t print_day_number(char *buffer, day_t n) noexcept;
day_t day_number_from_text(const char *text) noexcept;
day_t rewrite_to_month_end(char *text) noexcept;

// The same under settings the caller took already, so that an operation
// that both reads and prints (LASTDAYOFMONTH) works under one state even if
// INITDATE runs on another thread in between.
std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year, const FormatState &format) noexcept;
day_t day_number_from_text(const char *text, const FormatState &format) noexcept;

// temprix_tojul_strict: TOJUL's result for text of exactly the current form
// (three digit runs in the settings' order, joined by the settings'
// separator, nothing else), 0 for any other text.
bool has_strict_form(const char *text, const FormatState &format) noexcept;
day_t day_number_from_strict_text(const char *text) noexcept;

}  // namespace temprix
