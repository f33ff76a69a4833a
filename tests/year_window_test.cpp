// The two-digit-year window (temprix_set_year_window, temprix_year_window):
// the table rows, what a refused first year leaves, how SETBASEYEAR and the
// window meet, and the round trip of every date of a window through text
// with a two-digit year, against <chrono>'s calendar.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "cases/window_cases.h"
#include "support/profile_fixture.h"

namespace {

using namespace temprix_cases;
using temprix_test::apply;
using temprix_test::describe;
using namespace std::chrono;

class YearWindow : public temprix_test::LibraryState {};

TEST_F(YearWindow, ReadsTheTable) {
  for (const WindowToJulCase &c : kWindowToJul) {
    apply(c.settings);
    ASSERT_EQ(temprix_set_year_window(c.first_year), 0) << c.what;
    const std::string where = std::string(c.what) + ": \"" + c.text + "\" (" +
                              describe(c.settings) + ", window " +
                              std::to_string(c.first_year) + ")";
    EXPECT_EQ(TOJUL(c.text), c.expected) << where;
    EXPECT_EQ(temprix_tojul_strict(c.text), c.expected) << where;
  }
}

TEST_F(YearWindow, MonthEndTextReadsBackUnderTheWindow) {
  for (const WindowLastDayCase &c : kWindowLastDay) {
    ASSERT_EQ(temprix_set_year_window(c.first_year), 0) << c.what;
    char buffer[TEMPRIX_DATE_TEXT_MAX] = {};
    std::strncpy(buffer, c.text, sizeof buffer - 1);
    EXPECT_EQ(LASTDAYOFMONTH(buffer), c.expected) << c.what;
    EXPECT_STREQ(buffer, c.rewritten) << c.what;
    EXPECT_EQ(TOJUL(buffer), c.expected) << c.what << ": the rewritten text reads back";
  }
}

// A refused first year changes nothing: neither the reported window nor
// how text reads.
TEST_F(YearWindow, SetAndRefuse) {
  for (const SetWindowCase &c : kSetWindow) {
    ASSERT_EQ(temprix_set_year_window(1900), 0);
    const int32_t before = TOJUL("12/25/49");
    EXPECT_EQ(temprix_set_year_window(c.first_year), c.expected) << c.what;
    if (c.expected == 0) {
      EXPECT_EQ(temprix_year_window(), c.first_year) << c.what;
    } else {
      EXPECT_EQ(temprix_year_window(), 1900) << c.what;
      EXPECT_EQ(TOJUL("12/25/49"), before) << c.what;
    }
  }
  // The same from a window off a century.
  ASSERT_EQ(temprix_set_year_window(1950), 0);
  EXPECT_EQ(temprix_set_year_window(1499), -1);
  EXPECT_EQ(temprix_year_window(), 1950);
  EXPECT_EQ(TOJUL("12/25/49"), 170640);
}

// SETBASEYEAR(c) is the window from 100c, and answers with the previous
// window's first year / 100; a refused century leaves a window off a
// century as it was.
TEST_F(YearWindow, BaseYearIsTheWindowOnACentury) {
  EXPECT_EQ(temprix_year_window(), 1900);
  EXPECT_EQ(SETBASEYEAR(20), 19);
  EXPECT_EQ(temprix_year_window(), 2000);

  ASSERT_EQ(temprix_set_year_window(1950), 0);
  EXPECT_EQ(SETBASEYEAR(14), -1);
  EXPECT_EQ(temprix_year_window(), 1950);
  EXPECT_EQ(SETBASEYEAR(100), -1);
  EXPECT_EQ(temprix_year_window(), 1950);
  EXPECT_EQ(SETBASEYEAR(21), 19);
  EXPECT_EQ(temprix_year_window(), 2100);
  EXPECT_EQ(TOJUL("1/1/00"), TOJUL("1/1/2100"));

  ASSERT_EQ(temprix_set_year_window(9899), 0);
  EXPECT_EQ(SETBASEYEAR(19), 98);
  EXPECT_EQ(temprix_year_window(), 1900);
}

// With window W, every real date of the years W to W + 99 printed with a
// two-digit year (STRDATE of its parts, TODATE of its day number) reads back
// as itself through TOJUL and the strict reading, and LASTDAYOFMONTH gives
// its month's last day.  The day numbers come from <chrono>, the count of
// dates visited is checked against the window's length, and the day before
// the window, printed the same way, must read as a date 100 years later.
TEST_F(YearWindow, EveryDateOfAWindowReadsBack) {
  const sys_days day_zero = 1582y / October / 15;
  const int16_t windows[] = {1500, 1583, 1900, 1950, 1969, 2000, 2001, 9899, 9900};
  const Settings formats[] = {{"MM/dd/yy", "/"}, {"dd.MM.yy", "."}, {"yy-MM-dd", "-"}};
  for (const Settings &format : formats) {
    apply(format);
    for (const int16_t w : windows) {
      ASSERT_EQ(temprix_set_year_window(w), 0) << w;
      const sys_days first = year{w} / January / 1;
      const sys_days end = year{w + 100} / January / 1;
      const sys_days first_real = first > day_zero ? first : day_zero + days{1};
      const std::string where = describe(format) + ", window " + std::to_string(w);

      long visited = 0, mismatches = 0;
      std::string first_failure;
      auto fail = [&](const year_month_day &ymd, const std::string &what) {
        if (mismatches++ == 0)
          first_failure = std::to_string(static_cast<int>(ymd.year())) + "-" +
                          std::to_string(static_cast<unsigned>(ymd.month())) + "-" +
                          std::to_string(static_cast<unsigned>(ymd.day())) + ": " + what;
      };
      for (sys_days day = first_real; day < end; day += days{1}) {
        const year_month_day ymd{day};
        const auto n = static_cast<int32_t>((day - day_zero).count());
        const auto m = static_cast<int16_t>(static_cast<unsigned>(ymd.month()));
        const auto d = static_cast<int16_t>(static_cast<unsigned>(ymd.day()));
        const auto y = static_cast<int16_t>(static_cast<int>(ymd.year()));

        char parts_text[TEMPRIX_DATE_TEXT_MAX], day_text[TEMPRIX_DATE_TEXT_MAX];
        STRDATE(parts_text, m, d, y);
        TODATE(day_text, n);
        if (std::strcmp(parts_text, day_text) != 0) fail(ymd, "STRDATE and TODATE differ");
        if (std::strlen(day_text) != 8) fail(ymd, std::string("not two-digit: ") + day_text);
        if (TOJUL(day_text) != n) fail(ymd, std::string("TOJUL(\"") + day_text + "\")");
        if (temprix_tojul_strict(day_text) != n)
          fail(ymd, std::string("strict(\"") + day_text + "\")");

        const sys_days month_end = sys_days{ymd.year() / ymd.month() / last};
        if (LASTDAYOFMONTH(day_text) != static_cast<int32_t>((month_end - day_zero).count()))
          fail(ymd, "LASTDAYOFMONTH");
        ++visited;
      }
      EXPECT_EQ(mismatches, 0) << where << ": " << first_failure;
      EXPECT_EQ(visited, (end - first_real).count()) << where;
      EXPECT_GE(visited, w == 1500 ? 6286 : 36524) << where;  // 1500: from 16 October 1582

      // The last day before the window, printed with two digits, is the
      // same day a hundred years on (a date of the window's last year).
      const sys_days before = first - days{1};
      const year_month_day ymd_before{before};
      const sys_days century_on = sys_days{year{w + 99} / ymd_before.month() / ymd_before.day()};
      char text[TEMPRIX_DATE_TEXT_MAX];
      STRDATE(text, 12, 31, static_cast<int16_t>(w - 1));
      EXPECT_EQ(TOJUL(text), static_cast<int32_t>((century_on - day_zero).count()))
          << where << ": \"" << text << "\"";
    }
  }
}

// The column functions read every element under the window too, on their
// fast paths (two-digit fields, fixed records of 8) as on the scalar one:
// every date of a window as one column, as fixed records and as an array,
// against <chrono>, in the three orders.
TEST_F(YearWindow, ColumnFunctionsFollowTheWindow) {
  const sys_days day_zero = 1582y / October / 15;
  const Settings formats[] = {{"MM/dd/yy", "/"}, {"dd.MM.yy", "."}, {"yy-MM-dd", "-"}};
  for (const Settings &format : formats) {
    for (const int16_t w : {int16_t{1950}, int16_t{1969}, int16_t{9899}}) {
      apply(format);
      ASSERT_EQ(temprix_set_year_window(w), 0) << w;
      const std::string where = describe(format) + ", window " + std::to_string(w);
      std::string data;
      std::vector<int32_t> offsets{0}, expected;
      for (sys_days day = year{w} / January / 1; day < sys_days{year{w + 100} / January / 1};
           day += days{1}) {
        char text[TEMPRIX_DATE_TEXT_MAX];
        const auto n = static_cast<int32_t>((day - day_zero).count());
        ASSERT_EQ(TODATE(text, n), 8) << n;
        data += text;
        offsets.push_back(static_cast<int32_t>(data.size()));
        expected.push_back(n);
      }
      const std::size_t count = expected.size();
      ASSERT_GE(count, 36524u);
      std::vector<const char *> texts;
      std::vector<std::string> copies;
      copies.reserve(count);
      for (std::size_t i = 0; i < count; ++i) copies.push_back(data.substr(8 * i, 8));
      for (const std::string &c : copies) texts.push_back(c.c_str());

      std::vector<int32_t> column(count), fixed(count), array(count), strict(count);
      EXPECT_EQ(temprix_tojul_column(data.data(), offsets.data(), count, column.data()), 0u)
          << where;
      EXPECT_EQ(temprix_tojul_fixed(data.data(), 8, count, fixed.data()), 0u) << where;
      EXPECT_EQ(temprix_tojul_array(texts.data(), count, array.data()), 0u) << where;
      EXPECT_EQ(temprix_tojul_strict_column(data.data(), offsets.data(), count, strict.data()), 0u)
          << where;
      EXPECT_EQ(column, expected) << where;
      EXPECT_EQ(fixed, expected) << where;
      EXPECT_EQ(array, expected) << where;
      EXPECT_EQ(strict, expected) << where;
    }
  }
}

}  // namespace
