// Exhaustive sweeps against <chrono>'s civil calendar, an independent
// oracle: every day number the library can name, and every year's leap
// rule and month lengths.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "temprix.h"
#include "support/profile_fixture.h"

namespace {

using namespace std::chrono;

// Walks every day number from 0 to the last date and checks, for each: the
// parts and the weekday against <chrono>, the round trip through
// _TOJULIAN, that the parts step by one day from the previous ones, and the
// round trip through text in a four-digit-year format, through the shared
// settings and through a per-call format.  The number of days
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

  // The same pattern as a per-call format: its _with forms print and read
  // every day as the shared settings do.
  temprix_format format;
  ASSERT_EQ(temprix_format_init(&format, "MM/dd/yyyy", nullptr, 0), 0);

  int16_t prev_m = 0, prev_d = 0, prev_y = 0;
  char text[TEMPRIX_DATE_TEXT_MAX], text_with[TEMPRIX_DATE_TEXT_MAX];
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
    if (temprix_todate_with(&format, text_with, n) != length || std::strcmp(text, text_with) != 0)
      fail(n, "temprix_todate_with differs from TODATE");
    if (temprix_tojul_with(&format, text) != (n == 0 ? 0 : n)) fail(n, "temprix_tojul_with");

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

// STRDATE over every 16-bit year, against printf: each pattern's row gives
// the printf format it stands for and the order of the fields, written out
// here rather than taken from the library.  Covers the widths a year can
// have (one to five digits, with and without a sign) under two- and
// four-digit-year patterns, where the printer's whole-shape fast paths
// must hand every number outside their ranges to the general loop.
struct PrintRow {
  const char *pattern, *separator;
  int (*oracle)(char *, std::size_t, int month, int day, int year);  // year as printed
  bool year_modulo_100;
};

const PrintRow kPrintRows[] = {
    {"MM/dd/yy", "/", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%02d/%02d/%02d", m, d, y); }, true},
    {"M/d/yy", "/", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%d/%d/%02d", m, d, y); }, true},
    {"yy-MM-dd", "-", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%02d-%02d-%02d", y, m, d); }, true},
    {"MM/dd/yyyy", "/", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%02d/%02d/%4d", m, d, y); }, false},
    {"dd.MM.yyyy", ".", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%02d.%02d.%4d", d, m, y); }, false},
    {"yyyy-MM-dd", "-", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%4d-%02d-%02d", y, m, d); }, false},
    {"MMM/d/yy", "/", [](char *b, std::size_t n, int m, int d, int y) { return std::snprintf(b, n, "%4d/%d/%02d", m, d, y); }, false},
};

TEST_F(Sweep, EveryYearPrintsAsPrintfWould) {
  // Month and day values inside and outside the fast paths' two-digit range.
  const int16_t month_day[][2] = {{12, 25}, {1, 5}, {-5, 100}, {0, 99}};
  long printed = 0;
  for (const PrintRow &row : kPrintRows) {
    temprix_test::apply({row.pattern, row.separator});
    for (int y = INT16_MIN; y <= INT16_MAX; ++y) {
      for (const auto &md : month_day) {
        char got[TEMPRIX_DATE_TEXT_MAX], want[64];
        const int16_t n = STRDATE(got, md[0], md[1], static_cast<int16_t>(y));
        const int w = row.oracle(want, sizeof want, md[0], md[1], row.year_modulo_100 ? y % 100 : y);
        ASSERT_STREQ(got, want) << row.pattern << " " << md[0] << " " << md[1] << " " << y;
        ASSERT_EQ(n, w) << row.pattern << " " << y;
        ++printed;
      }
    }
  }
  EXPECT_EQ(printed, 7L * 65536 * 4);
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
