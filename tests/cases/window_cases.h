// Behaviour tables for the two-digit-year window (temprix_set_year_window),
// shared by the native tests and the bindings (plain data: no test
// framework).  A host-API function, so not used by the Windows tests.  Every
// text has exactly the strict form of its settings, so temprix_tojul_strict
// gives what TOJUL gives for each row.
#pragma once

#include <cstdint>

#include "cases/text_cases.h"

namespace temprix_cases {

struct WindowToJulCase {
  const char *what;
  Settings settings;
  std::int16_t first_year;  // temprix_set_year_window before the call
  const char *text;
  std::int32_t expected;
};

inline constexpr WindowToJulCase kWindowToJul[] = {
    {"a value at or past the window's start stays in its first century", kDefaults, 1950,
     "12/25/50", 134480},
    {"a value before the window's start goes to the next century", kDefaults, 1950,
     "12/25/49", 170640},
    {"the window's first day", kDefaults, 1950, "1/1/50", 134122},
    {"the window's last day", kDefaults, 1950, "12/31/49", 170646},
    {"a four-digit year ignores the window", kDefaults, 1950, "12/25/1949", 134115},
    {"a three-digit year keeps its rule", kDefaults, 1950, "12/25/949", 134115},
    {"a window on a century is the base year's", kDefaults, 2000, "12/25/93", 186711},
    {"00 in a window from 1969", kDefaults, 1969, "1/1/00", 152384},
    {"68 in a window from 1969", kDefaults, 1969, "7/20/68", 177422},
    {"69 in a window from 1969", kDefaults, 1969, "7/20/69", 141262},
    {"00 in a window from 1901 is 2000, a leap year", kDefaults, 1901, "2/29/00", 152443},
    {"00 in a window from 2001 is 2100, a common year", kDefaults, 2001, "2/29/00", 0},
    {"00 in the load window is 1900, a common year", kDefaults, 1900, "2/29/00", 0},
    {"the first window: 1581 lies before the calendar", kDefaults, 1500, "12/25/81", 0},
    {"the first window: 1582", kDefaults, 1500, "12/25/82", 71},
    {"a window from 1583: 82 is 1682", kDefaults, 1583, "10/16/82", 36526},
    {"a window from 1583: 83 is 1583", kDefaults, 1583, "1/1/83", 78},
    {"the last window's first day", kDefaults, 9900, "1/1/00", 3037800},
    {"the last window's last day", kDefaults, 9900, "12/31/99", 3074323},
    {"a window from 9899: 98 is 9998", kDefaults, 9899, "1/1/98", 3073594},
    {"a window from 9899: 99 is 9899", kDefaults, 9899, "1/1/99", 3037435},
    {"day first", {"dd.MM.yy", "."}, 1950, "25.12.49", 170640},
    {"year first", {"yy-MM-dd", "-"}, 1950, "49-12-25", 170640},
    {"year first, in the first century", {"yy-MM-dd", "-"}, 1950, "93-12-25", 150186},
};

// temprix_set_year_window's answer, from the load window 1900; a refused
// first year leaves the window at 1900.
struct SetWindowCase {
  const char *what;
  std::int16_t first_year;
  int expected;  // 0 or -1
};

inline constexpr SetWindowCase kSetWindow[] = {
    {"the first accepted year", 1500, 0},
    {"the last accepted year", 9900, 0},
    {"a year off a century", 1950, 0},
    {"just below the range", 1499, -1},
    {"just above the range", 9901, -1},
    {"zero", 0, -1},
    {"a century number, not a year", 19, -1},
    {"negative", -1950, -1},
    {"the most negative", -32768, -1},
    {"the largest", 32767, -1},
};

// LASTDAYOFMONTH under a window: the rewritten text, with its two-digit
// year, reads back to the same day under the same window.
struct WindowLastDayCase {
  const char *what;
  std::int16_t first_year;
  const char *text;
  const char *rewritten;
  std::int32_t expected;
};

inline constexpr WindowLastDayCase kWindowLastDay[] = {
    {"a leap February in the next century", 1950, "2/10/00", "02/29/00", 152443},
    {"the window's last year", 1950, "2/1/49", "02/28/49", 170340},
    {"a window from 1969", 1969, "12/5/68", "12/31/68", 177586},
};

}  // namespace temprix_cases
