// Behaviour tables for the calendar exports, shared by the native tests and
// the Windows tests (plain data: no test framework).  One row per case,
// named by the behaviour it shows.
#pragma once

#include <cstdint>

namespace temprix_cases {

// The parts are 16-bit and may lie outside any real month or day; `what` is printed when a row
// fails.
struct ToJulianCase {
  const char *what;
  std::int16_t month, day, year;
  std::int32_t expected;
};

// Rejected rows expect 0, which is also the number of 15 October 1582, so a result of 0 alone
// doesn't show a rejection. Parts that are too large carry over: 31 April 1999 and 1 May 1999 both
// give 152139. Dates of 1582 before day 0 count backwards, so 1 January, 287 days earlier, gives
// -287.
inline constexpr ToJulianCase kToJulian[] = {
    {"first day of the calendar is 0", 10, 15, 1582, 0},
    {"the day after is 1", 10, 16, 1582, 1},
    {"a date in 1993", 12, 25, 1993, 150186},
    {"1 January 2000", 1, 1, 2000, 152384},
    {"29 February of a leap year", 2, 29, 2000, 152443},
    {"the last date", 12, 31, 32767, 11390164},
    {"a year before 1582 is rejected", 1, 1, 1581, 0},
    {"a negative month is rejected", -1, 1, 2000, 0},
    {"a negative day is rejected", 1, -1, 2000, 0},
    {"a negative year is rejected", 1, 1, -2000, 0},
    {"days before the reform are negative, not rejected", 1, 1, 1582, -287},
    {"the year test comes before the March shift", 13, 1, 1581, 0},
    {"month 0 of 1582 is December 1581", 0, 1, 1582, -318},
    {"month 13 runs on into January", 13, 1, 1999, 152384},
    {"29 February of a common year runs on to 1 March", 2, 29, 1900, 115919},
    {"1 March 1900", 3, 1, 1900, 115919},
    {"month 0 day 0 is 30 November of the year before", 0, 0, 1900, 115828},
    {"the smallest result", 0, 0, 1582, -319},
    {"the largest result", 32767, 32767, 32767, 12425203},
    {"31 April runs on to 1 May", 4, 31, 1999, 152139},
    {"1 May 1999", 5, 1, 1999, 152139},
};

// `julian_day` is the return value; the three parts are what the call stores through its pointers.
struct FromJulianCase {
  const char *what;
  std::int32_t day_number;
  std::int16_t month, day, year;
  std::int32_t julian_day;
};

// In the valid range, 0 to 11390164, the return value is day_number + 2299161: 152384 gives
// 2451545. Outside it the parts and the return value are all 0. Negative results of kToJulian
// therefore don't convert back.
inline constexpr FromJulianCase kFromJulian[] = {
    {"day 0 is a valid date", 0, 10, 15, 1582, 2299161},
    {"1 January 2000", 152384, 1, 1, 2000, 2451545},
    {"29 February 2000", 152443, 2, 29, 2000, 2451604},
    {"the last date", 11390164, 12, 31, 32767, 13689325},
    {"a negative day number gives zeros", -1, 0, 0, 0, 0},
    {"the most negative day number gives zeros", INT32_MIN, 0, 0, 0, 0},
    {"past the last date gives zeros", 11390165, 0, 0, 0, 0},
    {"the largest day number gives zeros", INT32_MAX, 0, 0, 0, 0},
};

struct YearCase {
  std::int16_t year;
  std::int16_t leap;
};

// Divisibility alone decides, for year 0 and negative years too: -100 is a multiple of 100 but not
// of 400, so 0, while -400 gives 1.
inline constexpr YearCase kLeapYears[] = {
    {1900, 0}, {2000, 1}, {1996, 1}, {1999, 0}, {1600, 1}, {1700, 0},
    {0, 1},    {-4, 1},   {-100, 0}, {-400, 1}, {32767, 0}, {-32768, 1},
};

struct DaysInMonthCase {
  std::int16_t month, year;
  std::int16_t expected;
};

inline constexpr DaysInMonthCase kDaysInMonth[] = {
    {2, 1900, 28}, {2, 2000, 29}, {4, 1999, 30}, {12, 1999, 31}, {1, 1999, 31},
    {2, -4, 29},   {2, 1582, 28},
    // Months off the table: no such month.
    {0, 1999, 0},  {13, 1999, 0}, {-1, 1999, 0}, {32767, 1999, 0}, {-32768, 1999, 0},
};

// Shared by two tables: `expected` is a weekday index in kDayOfWeek and a year in kYearName.
struct DayNumberCase {
  std::int32_t day_number;
  std::int16_t expected;
};

// The remainder of division by 7, keeping the sign of the day number as C++ does: 152384 = 7 *
// 21769 + 1 gives 1, and -8 gives -1, not 6.
inline constexpr DayNumberCase kDayOfWeek[] = {
    {0, 0},   {1, 1},   {7, 0},   {152384, 1}, {-1, -1}, {-6, -6},
    {-7, 0},  {-8, -1}, {INT32_MAX, 1}, {INT32_MIN, -2},
};

// Same valid range as kFromJulian; 0 stands for no year.
inline constexpr DayNumberCase kYearName[] = {
    {152384, 2000}, {0, 1582}, {-1, 0}, {11390164, 32767}, {11390165, 0},
    {INT32_MIN, 0}, {INT32_MAX, 0},
};

struct DayNameCase {
  std::int32_t day_number;
  const char *expected;
};

// Names need a day number above 0 but have no upper limit: INT32_MAX leaves remainder 1 and is
// "Saturday", although kYearName gives it no year. Day 7 has remainder 0 and is "Friday", while
// day 0, with the same remainder, is empty.
inline constexpr DayNameCase kDayName[] = {
    {152384, "Saturday"}, {1, "Saturday"}, {2, "Sunday"}, {3, "Monday"},
    {4, "Tuesday"},       {5, "Wednesday"}, {6, "Thursday"}, {7, "Friday"},
    {150186, "Saturday"},
    // Day 0 is a date for the other operations, but has no name here.
    {0, ""}, {-1, ""}, {INT32_MIN, ""}, {INT32_MAX, "Saturday"},
};

}  // namespace temprix_cases
