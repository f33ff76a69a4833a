// The fast paths of the day-number conversions against the published
// formula they replace, over their whole domains, and the choice between
// the two around the domain's edges.
#include <gtest/gtest.h>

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

}  // namespace
