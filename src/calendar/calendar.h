// Calendar arithmetic shared by the library: conversion between date parts
// and day numbers, the calendar queries built on it, and the weekday names.
// Keeps no state, reads no settings, validates nothing beyond what each
// function states: rejection of impossible dates is the round trip's job.
#pragma once

#include <cstdint>

namespace temprix {

using day_t = std::int32_t;   // day number: 0 = Friday 15 October 1582
using part_t = std::int16_t;  // month [1:12], day [1:31] or full year

static_assert(sizeof(int) >= 4, "the arithmetic below needs 32-bit int");

struct Parts {
  part_t month = 0;
  part_t day = 0;
  part_t year = 0;
  friend constexpr bool operator==(const Parts &, const Parts &) = default;
};

inline constexpr day_t kLastDay = 11390164;               // 31 December 32767
inline constexpr std::int32_t kJulianDayOfDayZero = 2299161;  // JDN of day 0
inline constexpr std::int16_t kFirstYear = 1582;

// Date parts to day number, after the Julian Day Number formula of CACM
// Algorithm 199 (R. G. Tantzen, 1963), shifted so that 15 October 1582 is 0:
// its constant 1721119 becomes 1721119 - 2299161 = -578042.
//
// Returns 0 for month < 0, day < 0 or year < 1582 (the year as passed,
// before the March shift).  Anything else runs on through the formula:
// month 13 is January of the next year, month 0 December of the year
// before, 31 April is 1 May.  Each quotient truncates on its own before the
// sum; that order is part of the contract for months and days off the
// calendar.  Extremes: (0, 0, 1582) gives -319 and (32767, 32767, 32767)
// gives 12425203; no intermediate exceeds 153 * 32764 + 2 = 5012894 or
// 146097 * 327 = 47773719, so 32 bits never overflow.
constexpr day_t day_number_from_parts(part_t month, part_t day,
                                      part_t year) noexcept {
  if (month < 0 || day < 0 || year < kFirstYear) return 0;
  std::int32_t y = year;  // [1581, 32767] after the shift
  std::int32_t m;         // months since March: [0, 32764]
  if (month > 2) {
    m = month - 3;
  } else {
    m = month + 9;
    y -= 1;
  }
  const std::int32_t c = y / 100;   // [15, 327]
  const std::int32_t ya = y % 100;  // [0, 99]
  return (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day +
         (1721119 - kJulianDayOfDayZero);
}

// Day number to date parts: the inverse steps of the same algorithm, with
// its constant folded in (6884477 = 4 * 1721119 + 1).  Defined for
// [0, kLastDay]; outside it the year would not fit 16 bits (and beyond
// 536292870 the first product would not fit 32), so the parts are zeros and
// the result 0.  Otherwise returns the Julian Day Number, n + 2299161.
constexpr std::int32_t parts_from_day_number(day_t n, Parts &out) noexcept {
  if (n < 0 || n > kLastDay) {
    out = Parts{};
    return 0;
  }
  const std::int32_t jdn = n + kJulianDayOfDayZero;  // [2299161, 13689325]
  const std::int32_t t = 4 * jdn - 6884477;          // [2312167, 47872823]
  const std::int32_t y = t / 146097;                 // 400-year cycles
  const std::int32_t d = (t % 146097) / 4;           // [0, 36524]
  const std::int32_t u = 4 * d + 3;
  std::int32_t year = 100 * y + u / 1461;
  const std::int32_t dd = (u % 1461) / 4 + 1;  // day of the March year [1, 366]
  const std::int32_t v = 5 * dd - 3;
  const std::int32_t mm = v / 153 + 1;  // month since February [1, 12]
  const std::int32_t day = (v % 153) / 5 + 1;
  const std::int32_t month = mm < 11 ? mm + 2 : mm - 10;
  year += mm / 11;  // January and February belong to the next year
  out = Parts{static_cast<part_t>(month), static_cast<part_t>(day),
              static_cast<part_t>(year)};
  return jdn;
}

// Gregorian rule on the signed year, for every year: 0, -4 and -400 are
// leap years, -100 is not.
constexpr bool is_leap_year(part_t year) noexcept {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return year % 400 == 0;
}

// 28 to 31 for a month [1:12]; 0 for any other month.
constexpr part_t days_in_month(part_t month, part_t year) noexcept {
  constexpr part_t kLengths[12] = {31, 28, 31, 30, 31, 30,
                                   31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2) return is_leap_year(year) ? 29 : 28;
  return kLengths[month - 1];
}

// day % 7, truncated: 0 Friday .. 6 Thursday; -6 to 0 for negative days.
constexpr part_t weekday_index(day_t n) noexcept {
  return static_cast<part_t>(n % 7);
}

// The year of the day number; 0 outside [0, kLastDay].
constexpr part_t year_of_day_number(day_t n) noexcept {
  Parts p;
  parts_from_day_number(n, p);
  return p.year;
}

// Landmarks.
static_assert(day_number_from_parts(10, 15, 1582) == 0);
static_assert(day_number_from_parts(1, 1, 2000) == 152384);
static_assert(day_number_from_parts(12, 31, 32767) == kLastDay);
static_assert(day_number_from_parts(0, 0, 1582) == -319);
static_assert(day_number_from_parts(32767, 32767, 32767) == 12425203);
static_assert(year_of_day_number(0) == 1582 && year_of_day_number(kLastDay) == 32767);
static_assert(weekday_index(152384) == 1);  // 1 January 2000, a Saturday

// English weekday name of a day number, "" for 0 or less.
const char *english_day_name(day_t n) noexcept;

// The string-resource loader that day_name_from_strings asks: copies string
// `id` of module `instance`, at most capacity - 1 characters and a NUL, and
// returns the characters copied (0 for a missing string).
using StringLoader = std::int16_t (*)(const void *instance, std::int16_t id,
                                      char *buffer, std::int16_t capacity);

// The weekday name from the caller's string table: string base_id + weekday
// (16-bit wrap), through `load`.  For n <= 0 stores "" and returns 0 without
// asking the loader.  A capacity <= 0 or a NULL buffer writes nothing.
std::int16_t day_name_from_strings(StringLoader load, const void *instance,
                                   std::int16_t base_id, char *buffer,
                                   std::int16_t capacity, day_t n) noexcept;

}  // namespace temprix
