// temprix_todate_as against TODATE itself: for every row's settings of the
// shared STRDATE table, the same text as TODATE after INITDATE under those
// profile keys, over a sweep of day numbers; and the shared settings stay
// as they were (the fresh-process test checks that it does not load them).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cases/text_cases.h"
#include "datetext/datetext.h"
#include "support/profile_fixture.h"
#include "temprix.h"

namespace {

using temprix_test::describe;

// Day numbers to compare: both ends of the range and just outside, every
// day of 1999 to 2001 (leap days, the turn of the century), and a stride
// through the whole range that lands on every month and year length.
std::vector<temprix_day_t> sweep_days() {
  std::vector<temprix_day_t> days = {-2147483647 - 1, -1, 0, 1, 2, TEMPRIX_LAST_DAY - 1,
                                     TEMPRIX_LAST_DAY, TEMPRIX_LAST_DAY + 1, 2147483647};
  for (temprix_day_t n = 151999; n <= 153200; ++n) days.push_back(n);
  for (temprix_day_t n = 3; n < TEMPRIX_LAST_DAY; n += 997) days.push_back(n);
  return days;
}

class ToDateAs : public temprix_test::LibraryState {};

TEST_F(ToDateAs, PrintsAsTodateUnderTheSameProfileSettings) {
  const std::vector<temprix_day_t> days = sweep_days();
  ASSERT_GT(days.size(), 12000u);
  std::size_t compared = 0;
  for (const auto &row : temprix_cases::kStrDate) {
    temprix_test::apply(row.settings);
    for (const temprix_day_t n : days) {
      char want[TEMPRIX_DATE_TEXT_MAX];
      char got[TEMPRIX_DATE_TEXT_MAX];
      std::memset(got, 'x', sizeof got);
      const std::int16_t want_length = TODATE(want, n);
      const std::int16_t got_length =
          temprix_todate_as(got, n, row.settings.pattern, row.settings.separator);
      ASSERT_EQ(got_length, want_length) << describe(row.settings) << ", day " << n;
      ASSERT_STREQ(got, want) << describe(row.settings) << ", day " << n;
      ++compared;
    }
  }
  EXPECT_EQ(compared, days.size() * std::size(temprix_cases::kStrDate));
}

TEST_F(ToDateAs, LeavesTheSharedSettingsAlone) {
  temprix_test::apply({"dd.MM.yyyy", "."});
  const temprix::FormatState before = temprix::format_state_snapshot();
  char text[TEMPRIX_DATE_TEXT_MAX];
  EXPECT_EQ(temprix_todate_as(text, 150186, "yy-MM-dd", "-"), 8);
  EXPECT_STREQ(text, "93-12-25");
  const temprix::FormatState after = temprix::format_state_snapshot();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(TODATE(text, 150186), 10);
  EXPECT_STREQ(text, "25.12.1993");
}

TEST_F(ToDateAs, FailureValues) {
  char text[TEMPRIX_DATE_TEXT_MAX] = "unchanged";
  EXPECT_EQ(temprix_todate_as(nullptr, 150186, "MM/dd/yy", "/"), 0);
  EXPECT_EQ(temprix_todate_as(text, -1, "MM/dd/yy", "/"), 0);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "unchanged");
  EXPECT_EQ(temprix_todate_as(text, TEMPRIX_LAST_DAY + 1, "yyyy-MM-dd", "-"), 0);
  EXPECT_STREQ(text, "");
  // NULL pattern and separator are the profile's defaults.
  EXPECT_EQ(temprix_todate_as(text, 150186, nullptr, nullptr), 8);
  EXPECT_STREQ(text, "12/25/93");
  EXPECT_EQ(temprix_todate_as(text, 150186, "dd.MM.yyyy", nullptr), 4);  // no "/": one field
  EXPECT_STREQ(text, "  25");
}

}  // namespace
