// Independent answers for the calendar arithmetic, from <chrono>'s civil
// calendar, for the tests and the fuzz targets.  Day numbers count from
// 15 October 1582 (day 0); 64-bit throughout, so nothing here can overflow.
#pragma once

#include <chrono>
#include <cstdint>

namespace temprix_oracle {

inline constexpr std::int64_t kDaysPer400Years = 146097;  // 400 * 365 + 97
inline constexpr std::int64_t kLastDay = 11390164;        // 31 December 32767

inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

inline std::chrono::sys_days day_zero() {
  return std::chrono::year{1582} / std::chrono::October / 15;
}

// Day number of the first of a month [1:12], for any year from 1 on: years
// past <chrono>'s 32767 are moved back by whole 400-year cycles.
inline std::int64_t first_of_month(std::int64_t year, unsigned month) {
  std::int64_t shift = 0;
  while (year > 32000) {
    year -= 400;
    shift += kDaysPer400Years;
  }
  const std::chrono::sys_days first =
      std::chrono::year{static_cast<int>(year)} / std::chrono::month{month} / 1;
  return (first - day_zero()).count() + shift;
}

// Month `month` and day `day` (each 0 or more) of `year`, counted on through
// the calendar: month 13 is January of the next year, month 0 December of
// the year before, day 0 the last day of the month before.
inline std::int64_t run_on(int month, int day, int year) {
  const std::int64_t months = std::int64_t{year} * 12 + (month - 1);
  const std::int64_t y = floor_div(months, 12);
  const auto m = static_cast<unsigned>(months - y * 12 + 1);
  return first_of_month(y, m) + (day - 1);
}

// The day-number formula (CACM Algorithm 199, shifted to day 0) evaluated
// in 64 bits, each quotient truncated on its own.  For months above 14,
// where the formula no longer follows the calendar.
inline std::int64_t formula_wide(std::int64_t month, std::int64_t day,
                                 std::int64_t year) {
  std::int64_t m = month - 3;
  if (month <= 2) {
    m = month + 9;
    year -= 1;
  }
  const std::int64_t c = year / 100, ya = year % 100;
  return (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day - 578042;
}

inline bool rejected(int month, int day, int year) {
  return month < 0 || day < 0 || year < 1582;
}

// What _TOJULIAN must give for any 16-bit triple.
inline std::int64_t to_julian(int month, int day, int year) {
  if (rejected(month, day, year)) return 0;
  if (month <= 14) return run_on(month, day, year);
  return formula_wide(month, day, year);
}

// The civil date of a day number in [0, kLastDay].
inline std::chrono::year_month_day civil(std::int64_t n) {
  return std::chrono::year_month_day{day_zero() + std::chrono::days{n}};
}

// Day number of a real date, or nothing (-1) when month, day and year do not
// name one (the year must be 1 to 32767).
inline std::int64_t day_number_of_date(int month, int day, int year) {
  if (year < 1 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31)
    return -1;
  const std::chrono::year_month_day ymd{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return -1;
  return (std::chrono::sys_days{ymd} - day_zero()).count();
}

// Weekday index of a day number of 0 or more: 0 Friday .. 6 Thursday.
inline int weekday_index(std::int64_t n) {
  const unsigned sunday_based =
      std::chrono::weekday{day_zero() + std::chrono::days{n}}.c_encoding();
  return static_cast<int>((sunday_based + 2) % 7);  // Friday is 5
}

}  // namespace temprix_oracle
