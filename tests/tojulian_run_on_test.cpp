// _TOJULIAN off the calendar, against <chrono>: months and days outside
// their ranges run on through the formula (month 13 is January of the next
// year, month 0 December of the year before, 31 April is 1 May), negative
// months and days and years before 1582 are rejected with 0.
//
// The oracle counts months and days on from a real date with <chrono>'s
// civil calendar.  That matches the formula for months 0 to 14 and any day;
// from month 15 on the formula's months stop following the calendar (its
// month term (153 * m + 2) / 5 gives 367 days, not 365 or 366, for the
// twelfth month after March), so there the reference is the same four
// steps evaluated in 64 bits: it catches narrowing and overflow, not a
// wrong formula, which months 0 to 14 and the exhaustive sweep cover.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/civil_oracle.h"
#include "temprix.h"

namespace {

using temprix_oracle::rejected;
using temprix_oracle::run_on;
using temprix_oracle::to_julian;

std::int64_t tojulian(int month, int day, int year) {
  return _TOJULIAN(static_cast<temprix_part_t>(month),
                   static_cast<temprix_part_t>(day),
                   static_cast<temprix_part_t>(year));
}

// _TOJULIAN against the oracle for one triple; reports the first
// difference, so that a broken formula does not flood the log.
bool agrees_with_oracle(int month, int day, int year) {
  const std::int64_t got = tojulian(month, day, year);
  const std::int64_t want = to_julian(month, day, year);
  if (got == want) return true;
  ADD_FAILURE() << "_TOJULIAN(" << month << ", " << day << ", " << year << ") = " << got
                << ", want " << want;
  return false;
}

// Years where the calendar turns: the first ones, century and 400-year
// leap rules, and the last ones the 16-bit year holds.
std::vector<int> spread_of_years() {
  std::vector<int> years;
  for (int y = 1582; y <= 2500; ++y) years.push_back(y);
  for (int y : {2800, 3000, 4000, 9999, 10000, 19999, 20000, 32399, 32400,
                32700, 32765, 32766, 32767})
    years.push_back(y);
  return years;
}

TEST(ToJulianRunOn, LandmarksOfTheRunOnRule) {
  struct Row {
    const char *what;
    int month, day, year;
    std::int64_t want;
  };
  const Row rows[] = {
      {"month 13 is January of the next year", 13, 1, 1999, 152384},
      {"month 0 is December of the year before", 0, 1, 2000, 152353},
      {"31 April is 1 May", 4, 31, 1999, tojulian(5, 1, 1999)},
      {"day 0 is the last day of the month before", 3, 0, 2000, tojulian(2, 29, 2000)},
      {"29 February 1900 is 1 March", 2, 29, 1900, tojulian(3, 1, 1900)},
      {"the smallest result", 0, 0, 1582, -319},
      {"the largest result", 32767, 32767, 32767, 12425203},
      // Beyond month 14 the formula leaves the calendar: its fifteenth
      // month of 1999 is 2 March 2000, one day past the calendar's 1 March.
      {"month 15 runs one day past the calendar", 15, 1, 1999, tojulian(3, 2, 2000)},
  };
  for (const Row &r : rows) EXPECT_EQ(tojulian(r.month, r.day, r.year), r.want) << r.what;
  EXPECT_EQ(run_on(15, 1, 1999), tojulian(3, 1, 2000)) << "the oracle's calendar run-on";
}

// Every month 0..24 and day 0..62 over the spread of years.
TEST(ToJulianRunOn, GridOfMonthsAndDaysAgainstChrono) {
  long checked = 0, on_calendar_rule = 0;
  for (int year : spread_of_years()) {
    for (int month = 0; month <= 24; ++month) {
      for (int day = 0; day <= 62; ++day) {
        if (!agrees_with_oracle(month, day, year)) return;
        ++checked;
        if (month <= 14) ++on_calendar_rule;
      }
    }
  }
  const long years = static_cast<long>(spread_of_years().size());
  EXPECT_EQ(checked, years * 25 * 63);
  EXPECT_EQ(on_calendar_rule, years * 15 * 63);
}

// Negative months and days and years before 1582 give 0, whatever else the
// triple holds; the year is tested as passed, before the March shift.
TEST(ToJulianRunOn, RejectionRule) {
  const int years[] = {-32768, -1, 0, 1, 999, 1000, 1500, 1580, 1581};
  const int months[] = {-32768, -100, -2, -1, 0, 1, 2, 3, 12, 13, 14, 15, 32767};
  const int day_values[] = {-32768, -31, -1, 0, 1, 28, 31, 62, 32767};
  long checked = 0;
  for (int year : years)
    for (int month : months)
      for (int day : day_values) {
        EXPECT_EQ(tojulian(month, day, year), 0) << month << ", " << day << ", " << year;
        ++checked;
      }
  for (int month : months)
    for (int day : day_values) {
      if (month >= 0 && day >= 0) continue;
      for (int year : {1582, 2000, 32767}) {
        EXPECT_EQ(tojulian(month, day, year), 0) << month << ", " << day << ", " << year;
        ++checked;
      }
    }
  EXPECT_GT(checked, 1000);
  // Month 13 of 1581 would run on into 1582, but the year test comes first.
  EXPECT_EQ(tojulian(13, 1, 1581), 0);
  EXPECT_EQ(tojulian(0, 1, 1582), -318);
}

// A few million random triples: half over the whole 16-bit range, half near
// the calendar where the run-on rule bites.  A fixed seed, so a failure
// reproduces.
TEST(ToJulianRunOn, RandomTriples) {
  std::mt19937_64 rng(0x7e3b1c5d);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::uniform_int_distribution<int> near_month(-3, 26);
  std::uniform_int_distribution<int> near_day(-3, 400);
  std::uniform_int_distribution<int> near_year(1570, 32767);
  constexpr long kTriples = 4'000'000;
  long accepted = 0, by_calendar = 0;
  for (long i = 0; i < kTriples; ++i) {
    int month, day, year;
    if (i % 2 == 0) {
      month = any(rng), day = any(rng), year = any(rng);
    } else {
      month = near_month(rng), day = near_day(rng), year = near_year(rng);
    }
    if (!agrees_with_oracle(month, day, year)) return;
    const std::int64_t got = tojulian(month, day, year);
    if (!rejected(month, day, year)) {
      ++accepted;
      if (month <= 14) ++by_calendar;
      ASSERT_GE(got, -319);
      ASSERT_LE(got, 12425203);
    }
  }
  // Both oracles and the rejection rule were really exercised.
  EXPECT_GT(accepted, kTriples / 10);
  EXPECT_GT(by_calendar, kTriples / 10);
  EXPECT_LT(accepted, kTriples);
}

}  // namespace
