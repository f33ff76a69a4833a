// The date-text exports on their tables (STRDATE, TODATE, TOJUL,
// SETBASEYEAR, LASTDAYOFMONTH), each row under its own profile settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/profile_fixture.h"

namespace {

using namespace temprix_cases;
using temprix_test::apply;
using temprix_test::describe;

class DateText : public temprix_test::LibraryState {};

TEST_F(DateText, StrDate) {
  for (const auto &c : kStrDate) {
    apply(c.settings);
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    const int16_t n = STRDATE(buffer, c.month, c.day, c.year);
    EXPECT_STREQ(buffer, c.expected) << c.what << " (" << describe(c.settings) << ")";
    EXPECT_EQ(n, static_cast<int16_t>(std::strlen(c.expected))) << c.what;
  }
}

TEST_F(DateText, ToDate) {
  for (const auto &c : kToDate) {
    apply(c.settings);
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    // The fill leaves no NUL in the buffer, so the string comparison passes only if TODATE writes
    // its own terminator.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TODATE(buffer, c.day_number), c.length) << c.what;
    EXPECT_STREQ(buffer, c.expected) << c.what;
  }
}

TEST_F(DateText, ToJul) {
  for (const auto &c : kToJul) {
    apply(c.settings);
    // TOJUL depends on both the format settings and the base century, so each row sets the two
    // before reading its text.
    SETBASEYEAR(c.century);
    EXPECT_EQ(TOJUL(c.text), c.expected)
        << c.what << ": \"" << (c.text ? c.text : "(null)") << "\" (" << describe(c.settings)
        << ", century " << c.century << ")";
  }
}

TEST_F(DateText, SetBaseYear) {
  for (const auto &c : kSetBaseYear) {
    // Going back to 19 first keeps a century accepted in one row from deciding the result of the
    // next.
    SETBASEYEAR(19);
    EXPECT_EQ(SETBASEYEAR(c.century), c.expected) << c.what;
    // A rejected century changes nothing; an accepted one is reported back.
    EXPECT_EQ(SETBASEYEAR(19), c.expected == -1 ? 19 : c.century) << c.what;
  }
}

TEST_F(DateText, LastDayOfMonth) {
  for (const auto &c : kLastDay) {
    apply(c.settings);
    char buffer[TEMPRIX_DATE_TEXT_MAX] = {};
    // LASTDAYOFMONTH rewrites the text in place, so each row needs a writable copy; a row's text
    // must be non-null and fit the buffer with its NUL.
    std::strcpy(buffer, c.text);
    EXPECT_EQ(LASTDAYOFMONTH(buffer), c.expected) << c.what;
    EXPECT_STREQ(buffer, c.rewritten) << c.what;
  }
}

TEST_F(DateText, RewrittenTwoDigitYearLosesTheCentury) {
  char buffer[TEMPRIX_DATE_TEXT_MAX] = "2/10/2000";
  // Day 152384 is 1 January 2000, so 1 February is 152415 and the 29th is 28 days later, 152443.
  ASSERT_EQ(LASTDAYOFMONTH(buffer), 152443);
  ASSERT_STREQ(buffer, "02/29/00");
  // 1900 is divisible by 100 but not by 400, so it has no 29 February and the text reads as 0.
  EXPECT_EQ(TOJUL(buffer), 0);  // 29 February 1900
}

TEST_F(DateText, InvalidTextLeavesTheWholeBufferUntouched) {
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  std::memset(buffer, '#', sizeof buffer);
  // Eight bytes are the seven characters and their NUL; the '#' bytes after them reveal a write
  // past the end of the text.
  std::memcpy(buffer, "2/30/93", 8);
  char before[sizeof buffer];
  std::memcpy(before, buffer, sizeof buffer);
  EXPECT_EQ(LASTDAYOFMONTH(buffer), 0);
  EXPECT_EQ(std::memcmp(buffer, before, sizeof buffer), 0);
}

TEST_F(DateText, NullBuffersWriteNothing) {
  EXPECT_EQ(STRDATE(nullptr, 12, 25, 1993), 0);
  EXPECT_EQ(TODATE(nullptr, 150186), 0);
  EXPECT_EQ(LASTDAYOFMONTH(nullptr), 0);
}

TEST_F(DateText, ProfileChangesWaitForInitDate) {
  temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
  temprix_profile_set("intl", "sDate", ".");
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  STRDATE(buffer, 12, 25, 1993);
  EXPECT_STREQ(buffer, "12/25/93");
  // The old month-first order takes 25 as the month, which is no real date; after INITDATE the
  // same text reads day first.
  EXPECT_EQ(TOJUL("25.12.1993"), 0);
  INITDATE();
  STRDATE(buffer, 12, 25, 1993);
  EXPECT_STREQ(buffer, "25.12.1993");
  EXPECT_EQ(TOJUL("25.12.1993"), 150186);
}

TEST_F(DateText, DayNumbersAndTextRoundTripUnderEveryOrder) {
  // Four-digit-year formats name every date unambiguously, so printing and
  // reading back must give the same day number for a spread of dates.
  const Settings formats[] = {{"MM/dd/yyyy", "/"}, {"dd.MM.yyyy", "."}, {"yyyy-MM-dd", "-"},
                              {"M/d/yyyy", "/"}};
  for (const auto &settings : formats) {
    apply(settings);
    // The step is 27 years and about 111 days, so neighbouring samples fall in different parts of
    // the year.
    for (int32_t n = 1; n <= TEMPRIX_LAST_DAY; n += 9973) {
      char buffer[TEMPRIX_DATE_TEXT_MAX];
      TODATE(buffer, n);
      ASSERT_EQ(TOJUL(buffer), n) << buffer << " (" << describe(settings) << ")";
    }
  }
}

}  // namespace
