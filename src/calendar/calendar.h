// Calendar arithmetic shared by the library: conversion between date parts
// and day numbers, the calendar queries built on it, and the weekday names.
// Keeps no state, reads no settings, validates nothing beyond what each
// function states: rejection of impossible dates is the round trip's job.
#pragma once

#include <cstddef>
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
//
// This is the reference: day_number_from_parts() below gives the same
// result faster on the calendar months and runs everything else through
// this function.
constexpr day_t day_number_from_parts_formula(part_t month, part_t day,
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

// Where each calendar month starts in the formula's March-based year: the
// formula's month term (153 * m + 2) / 5 for m = month - 3, or month + 9
// with the year reduced by one for January and February.  Computed here by
// the formula's own steps, so the table cannot drift from it.
struct MarchMonth {
  std::uint16_t days_before;  // [0, 337]: days from 1 March to the month's first
  std::uint8_t year_back;     // 1 for January and February, else 0
  std::uint8_t length;        // days in a common year: the next start less this
};
inline constexpr auto kMarchMonths = [] {
  struct {
    MarchMonth of[13];  // by month [1, 12]; of[0] is never read
  } table{};
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::int32_t m = month > 2 ? month - 3 : month + 9;
    // February ends the March-based year: 365 days in a common year.
    const std::int32_t next = m == 11 ? 365 : (153 * (m + 1) + 2) / 5;
    table.of[month] = {static_cast<std::uint16_t>((153 * m + 2) / 5),
                       static_cast<std::uint8_t>(month > 2 ? 0 : 1),
                       static_cast<std::uint8_t>(next - (153 * m + 2) / 5)};
  }
  return table;
}();

// The formula's result, without its branches, on the domain
//   month [1, 12], day [0, 32767], year [1582, 32767].
// All values there are non-negative, so truncation is floor and unsigned
// arithmetic gives the same quotients more cheaply.  With the March-based
// year y = year - year_back in [1581, 32767] and c = y / 100:
//   - the month term is the formula's, from kMarchMonths;
//   - the year terms: 146097 = 4 * 36524 + 1 and 1461 = 4 * 365 + 1, so
//       (146097 * c) / 4 + (1461 * (y % 100)) / 4
//         = 36524 c + c / 4 + 365 (y % 100) + (y % 100) / 4
//         = 365 y + y / 4 - c + c / 4    (as y / 4 = 25 c + (y % 100) / 4)
//         = 1461 * y / 4 - c + c / 4,
//     the form of Neri and Schneider ("Euclidean affine functions and
//     their application to calendar algorithms", 2022);
//   - the day is added unchanged by both.
// The tests compare the two over every month and year of the domain.
// Largest intermediate: 1461 * 32767 = 47872587.
[[gnu::always_inline]] constexpr day_t day_number_from_calendar_parts(part_t month, part_t day,
                                               part_t year) noexcept {
  const MarchMonth &start = kMarchMonths.of[month];  // month in [1, 12]
  const std::uint32_t y = static_cast<std::uint32_t>(year) - start.year_back;
  const std::uint32_t c = y / 100;                           // [15, 327]
  const std::uint32_t year_days = 1461 * y / 4 - c + c / 4;  // [577448, 11967900]
  return static_cast<day_t>(year_days + start.days_before +
                            static_cast<std::uint32_t>(day)) +
         (1721119 - kJulianDayOfDayZero);
}

// Date parts to day number: the formula's result for every argument (see
// day_number_from_parts_formula), by the branch-free form on its domain.
constexpr day_t day_number_from_parts(part_t month, part_t day,
                                      part_t year) noexcept {
  // month in [1, 12] as one unsigned comparison; day >= 0 and
  // year >= 1582 as one sign test.
  if (static_cast<std::uint16_t>(month - 1) < 12 &&
      (day | (year - kFirstYear)) >= 0)
    return day_number_from_calendar_parts(month, day, year);
  return day_number_from_parts_formula(month, day, year);
}

// Day number to date parts: the inverse steps of the same algorithm, with
// its constant folded in (6884477 = 4 * 1721119 + 1).  Defined for
// [0, kLastDay]; outside it the year would not fit 16 bits (and beyond
// 536292870 the first product would not fit 32), so the parts are zeros and
// the result 0.  Otherwise returns the Julian Day Number, n + 2299161.
//
// This is the reference for parts_from_day_number() below.
constexpr std::int32_t parts_from_day_number_formula(day_t n, Parts &out) noexcept {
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

// The formula's steps 6 to 8 for each day of its March-based year: with
// dd0 = dd - 1 in [0, 365], the month, the day and whether the date lies in
// the next calendar year (January and February).  Computed here by the
// formula's own steps, so the table cannot drift from it.
struct MarchDay {
  std::int8_t month;      // [1, 12]
  std::int8_t day;        // [1, 31]
  std::int8_t next_year;  // 1 for January and February, else 0
};
inline constexpr auto kMarchDays = [] {
  struct {
    MarchDay of[366];
  } table{};
  for (std::int32_t dd = 1; dd <= 366; ++dd) {
    const std::int32_t v = 5 * dd - 3;
    const std::int32_t mm = v / 153 + 1;
    table.of[dd - 1] = {static_cast<std::int8_t>(mm < 11 ? mm + 2 : mm - 10),
                        static_cast<std::int8_t>((v % 153) / 5 + 1),
                        static_cast<std::int8_t>(mm / 11)};
  }
  return table;
}();

// Day number to date parts: the formula's results for every day number, in
// fewer steps.  With N = n + 578041, the days since 1 March of year 0 (so
// that the formula's t is 4 N + 3), and C = t / 146097 its centuries:
//   - J = N + C - C / 4 counts the same day in a calendar whose every
//     century has 36525 days (the Julian leap rule).  The formula's d is
//     N - 36524 C - C / 4, so J = d + 36525 C and
//     4 J + 3 = (4 d + 3) + 1461 * 100 C: dividing by 1461 gives the
//     formula's year 100 C + u / 1461 and the same remainder u % 1461
//     (after Ben Joffe's "Julian map", 2025);
//   - (u % 1461) / 4 is the formula's dd - 1, and the rest of the formula
//     is read from kMarchDays.
// On [0, kLastDay] every value is non-negative, so truncation is floor and
// unsigned arithmetic is exact; the largest, 4 J + 3, is below 47873000.
// The tests compare this with the formula on every day number.
[[gnu::always_inline]] constexpr std::int32_t parts_from_day_number(day_t n, Parts &out) noexcept {
  if (n < 0 || n > kLastDay) {
    out = Parts{};
    return 0;
  }
  const std::uint32_t march_days =
      static_cast<std::uint32_t>(n) + 578041;                     // N: [578041, 11968205]
  const std::uint32_t centuries = (4 * march_days + 3) / 146097;  // C: [15, 327]
  const std::uint32_t julian = march_days + centuries - centuries / 4;
  const std::uint32_t u = 4 * julian + 3;
  const MarchDay &date = kMarchDays.of[u % 1461 / 4];  // [0, 365]
  out = Parts{date.month, date.day,
              static_cast<part_t>(u / 1461 + static_cast<std::uint32_t>(date.next_year))};
  return n + kJulianDayOfDayZero;
}

// Gregorian rule on the signed year, for every year: 0, -4 and -400 are
// leap years, -100 is not.
constexpr bool is_leap_year(part_t year) noexcept {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return year % 400 == 0;
}

// Month lengths in a common year, by month [1, 12]; [0] is never read.
inline constexpr part_t kMonthLengths[13] = {0,  31, 28, 31, 30, 31, 30,
                                             31, 31, 30, 31, 30, 31};

// 28 to 31 for a month [1:12]; 0 for any other month.
constexpr part_t days_in_month(part_t month, part_t year) noexcept {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return is_leap_year(year) ? 29 : 28;
  return kMonthLengths[month];
}

// The day number of a real date from 16 October 1582 on, 0 for any other
// parts: what the round trip gives (the parts to a day number n and back,
// accepted when n is not 0 and the parts come back unchanged), without the
// way back.  The two agree on every argument:
//   - a real date of 1582 to 32767 has a day number in [-287, kLastDay],
//     and parts_from_day_number inverts day_number_from_parts there (the
//     sweep visits every day), so the round trip accepts it exactly when
//     n >= 1;
//   - anything else is rejected by both: the round trip's way back yields
//     only real dates, or zeros with a year of 0 that no accepted year
//     (>= 1582) equals, so parts that are not a real date never come back.
// The tests compare this with the round trip over every month, day and year
// around the edges.
[[gnu::always_inline]] constexpr day_t day_number_of_real_date(part_t month, part_t day,
                                        part_t year) noexcept {
  // month in [1, 12] as one unsigned comparison; day >= 1 and
  // year >= 1582 as one sign test.
  if (static_cast<std::uint16_t>(month - 1) >= 12 || ((day - 1) | (year - kFirstYear)) < 0)
    return 0;
  if (day > kMarchMonths.of[month].length &&
      !(month == 2 && day == 29 && is_leap_year(year)))
    return 0;
  const day_t n = day_number_from_calendar_parts(month, day, year);
  return n >= 1 ? n : 0;
}

// The two month-length tables agree.
static_assert([] {
  for (int month = 1; month <= 12; ++month)
    if (kMarchMonths.of[month].length != kMonthLengths[month]) return false;
  return true;
}());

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
static_assert(day_number_from_parts(1, 1, 1582) == -287);
static_assert(day_number_from_parts(1, 1, 2000) == 152384);
static_assert(day_number_from_parts(12, 31, 32767) == kLastDay);
static_assert(day_number_from_parts(0, 0, 1582) == -319);
static_assert(day_number_from_parts(32767, 32767, 32767) == 12425203);
static_assert(year_of_day_number(0) == 1582 && year_of_day_number(kLastDay) == 32767);
static_assert(weekday_index(152384) == 1);  // 1 January 2000, a Saturday

// The tables' ends.
static_assert(kMarchMonths.of[1].days_before == 306 && kMarchMonths.of[3].days_before == 0 &&
              kMarchMonths.of[12].days_before == 275);
static_assert(kMarchDays.of[0].month == 3 && kMarchDays.of[305].month == 12 &&
              kMarchDays.of[306].next_year == 1 && kMarchDays.of[365].month == 2 &&
              kMarchDays.of[365].day == 29);

// The two conversions over arrays of count elements (part_arrays.cpp,
// temprix_tojulian_array and temprix_fromjulian_array): each element as
// day_number_from_parts and parts_from_day_number give it; a NULL month,
// day or year array is not written.  At the vector level given
// (calendar/kernels/part_arrays.h), which the caller has checked the
// processor runs; the same results at every level.
enum class VectorLevel : int;
void day_numbers_from_parts(VectorLevel level, const part_t *month, const part_t *day,
                            const part_t *year, std::size_t count, day_t *out) noexcept;
void parts_from_day_numbers(VectorLevel level, const day_t *days, std::size_t count,
                            part_t *month, part_t *day, part_t *year) noexcept;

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
