// Exhaustive sweeps against <chrono>'s civil calendar, an independent
// oracle: every day number the library can name, and every year's leap
// rule and month lengths.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include "temprix.h"
#include "support/profile_fixture.h"

namespace {

using namespace std::chrono;

// Walks every day number from 0 to the last date and checks, for each: the
// parts and the weekday against <chrono>, the round trip through
// _TOJULIAN, that the parts step by one day from the previous ones, and the
// round trip through text in a four-digit-year format.  The number of days
// visited and the last one reached are asserted so that a wrong bound
// cannot make the loop silently short.
class Sweep : public temprix_test::LibraryState {};

TEST_F(Sweep, EveryDayNumberAgainstChrono) {
  temprix_test::apply({"MM/dd/yyyy", "/"});
  const sys_days day_zero = 1582y / October / 15;
  ASSERT_EQ(weekday{day_zero}, Friday);

  long visited = 0, mismatches = 0;
  int32_t last = -1;
  std::ostringstream first_failure;
  auto fail = [&](int32_t n, const char *what) {
    if (mismatches++ == 0) first_failure << "day " << n << ": " << what;
  };

  int16_t prev_m = 0, prev_d = 0, prev_y = 0;
  char text[TEMPRIX_DATE_TEXT_MAX];
  for (int32_t n = 0; n <= TEMPRIX_LAST_DAY; ++n) {
    int16_t m, d, y;
    if (_FROMJULIAN(&m, &d, &y, n) != n + 2299161) fail(n, "Julian Day Number");

    const year_month_day expected{day_zero + days{n}};
    if (m != static_cast<int>(static_cast<unsigned>(expected.month())) ||
        d != static_cast<int>(static_cast<unsigned>(expected.day())) ||
        y != static_cast<int>(expected.year()))
      fail(n, "parts differ from <chrono>");

    // Our index 0 is Friday; <chrono> counts from Sunday.
    if ((DAYOFWEEK(n) + 5) % 7 != static_cast<int>(weekday{sys_days{expected}}.c_encoding()))
      fail(n, "weekday differs from <chrono>");

    if (_TOJULIAN(m, d, y) != n) fail(n, "_TOJULIAN does not give the day back");

    if (n > 0) {
      const bool next_day = (m == prev_m && y == prev_y && d == prev_d + 1) ||
                            (d == 1 && ((m == prev_m + 1 && y == prev_y) ||
                                        (m == 1 && prev_m == 12 && y == prev_y + 1)));
      if (!next_day) fail(n, "not the day after the previous one");
      if (prev_d != DAYSINMONTH(prev_m, prev_y) && d == 1) fail(n, "month ended early");
    }

    const int16_t length = TODATE(text, n);
    if (length != static_cast<int16_t>(std::strlen(text))) fail(n, "TODATE length");
    if (TOJUL(text) != (n == 0 ? 0 : n)) fail(n, "TOJUL(TODATE(n)) != n");

    prev_m = m, prev_d = d, prev_y = y;
    last = n;
    ++visited;
  }
  EXPECT_EQ(mismatches, 0) << first_failure.str();
  EXPECT_EQ(visited, 11390165);
  EXPECT_EQ(last, 11390164);
  EXPECT_EQ(prev_m, 12);
  EXPECT_EQ(prev_d, 31);
  EXPECT_EQ(prev_y, 32767);
}

TEST(YearSweep, LeapYearsAndMonthLengthsAgainstChrono) {
  long visited = 0;
  for (int y = -32767; y <= 32767; ++y) {
    const auto year16 = static_cast<int16_t>(y);
    ASSERT_EQ(ISLEAPYEAR(year16), year{y}.is_leap() ? 1 : 0) << y;
    for (unsigned mo = 1; mo <= 12; ++mo) {
      const year_month_day_last end{year{y} / month{mo} / last};
      ASSERT_EQ(DAYSINMONTH(static_cast<int16_t>(mo), year16),
                static_cast<int>(static_cast<unsigned>(end.day())))
          << mo << "/" << y;
      ++visited;
    }
  }
  EXPECT_EQ(visited, 65535L * 12);
}

}  // namespace
