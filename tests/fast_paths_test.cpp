// The fast paths of the day-number conversions against the published
// formula they replace, over their whole domains, and the choice between
// the two around the domain's edges.
#include <gtest/gtest.h>

#include <vector>

#include "calendar/calendar.h"

namespace {

using temprix::day_t;
using temprix::part_t;
using temprix::Parts;

// Every month and year of the branch-free domain.  Both forms add the day
// unchanged at the end, so a few days per month (0, the first, 31, one past
// it and the largest) stand for all of them.
TEST(FastPaths, BranchFreeFromPartsEqualsFormulaOnItsDomain) {
  long checked = 0, differ = 0;
  for (int year = 1582; year <= 32767; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day : {0, 1, 31, 32, 32767}) {
        const auto m = static_cast<part_t>(month), d = static_cast<part_t>(day),
                   y = static_cast<part_t>(year);
        differ += temprix::day_number_from_calendar_parts(m, d, y) !=
                  temprix::day_number_from_parts_formula(m, d, y);
        ++checked;
      }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, (32767 - 1582 + 1) * 12L * 5);
}

// The dispatch: for arguments on both sides of every edge of the domain
// (month 0 and 13, negative days, years before 1582, the largest values)
// the public function gives the formula's result.
TEST(FastPaths, FromPartsEqualsFormulaAroundTheDomainEdges) {
  const int months[] = {-32768, -1, 0, 1, 2, 3, 11, 12, 13, 14, 24, 32767};
  const int days[] = {-32768, -1, 0, 1, 28, 29, 30, 31, 32, 400, 32767};
  long differ = 0;
  for (int year = -2; year <= 2100; ++year)
    for (int month : months)
      for (int day : days) {
        const auto m = static_cast<part_t>(month), d = static_cast<part_t>(day),
                   y = static_cast<part_t>(year < 0 ? 32768 + year : year);
        differ += temprix::day_number_from_parts(m, d, y) !=
                  temprix::day_number_from_parts_formula(m, d, y);
      }
  EXPECT_EQ(differ, 0);
}

// Every day number of the domain, and a few on each side of it.
TEST(FastPaths, ToPartsEqualsFormulaOnEveryDayNumber) {
  long checked = 0, differ = 0;
  day_t last = 0;
  for (day_t n = -3; n <= temprix::kLastDay + 3; ++n) {
    Parts fast{-1, -1, -1}, formula{-2, -2, -2};
    const std::int32_t a = temprix::parts_from_day_number(n, fast);
    const std::int32_t b = temprix::parts_from_day_number_formula(n, formula);
    differ += a != b || !(fast == formula);
    ++checked;
    last = n;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, temprix::kLastDay + 7);
  EXPECT_EQ(last, temprix::kLastDay + 3);
}

// TOJUL's check against the round trip it stands for (parts to a day
// number with the formula and back, accepted when the number is not 0 and
// the parts come back), for every month and day around the calendar's and
// every year of the first centuries, the last ones and the negative ends.
TEST(FastPaths, RealDateCheckEqualsRoundTrip) {
  const auto round_trip = [](part_t m, part_t d, part_t y) -> day_t {
    const day_t n = temprix::day_number_from_parts_formula(m, d, y);
    Parts back;
    temprix::parts_from_day_number_formula(n, back);
    return n != 0 && back == Parts{m, d, y} ? n : 0;
  };
  std::vector<int> years;
  for (int y = 1500; y <= 2500; ++y) years.push_back(y);
  for (int y = 32000; y <= 32767; ++y) years.push_back(y);
  for (int y : {-32768, -1, 0, 1, 99, 100, 999, 1000}) years.push_back(y);

  long checked = 0, accepted = 0, differ = 0;
  for (int year : years)
    for (int month = -1; month <= 14; ++month)
      for (int day = -1; day <= 33; ++day) {
        const auto m = static_cast<part_t>(month), d = static_cast<part_t>(day),
                   y = static_cast<part_t>(year);
        const day_t expected = round_trip(m, d, y);
        differ += temprix::day_number_of_real_date(m, d, y) != expected;
        accepted += expected != 0;
        ++checked;
      }
  for (int m : {-32768, 32767})
    for (int d : {-32768, 1, 32767}) {
      const auto pm = static_cast<part_t>(m), pd = static_cast<part_t>(d);
      differ += temprix::day_number_of_real_date(pm, pd, 2000) != round_trip(pm, pd, 2000);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, static_cast<long>(years.size()) * 16 * 35);
  // Every real date of those years from 16 October 1582 on: 288 days of
  // 1582 come before it.
  long days = 0;
  for (int year : years)
    if (year >= 1582) days += 365 + (temprix::is_leap_year(static_cast<part_t>(year)) ? 1 : 0);
  EXPECT_EQ(accepted, days - 288);
}

}  // namespace
