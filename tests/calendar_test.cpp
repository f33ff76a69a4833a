// The calendar exports on their tables: day-number conversion both ways,
// leap years, month lengths, weekdays, years and day names.
#include <gtest/gtest.h>

#include "cases/calendar_cases.h"
#include "temprix.h"

namespace {

using namespace temprix_cases;

TEST(DayNumber, FromParts) {
  for (const auto &c : kToJulian)
    EXPECT_EQ(_TOJULIAN(c.month, c.day, c.year), c.expected) << c.what;
}

TEST(DayNumber, ToParts) {
  for (const auto &c : kFromJulian) {
    int16_t m = -7, d = -7, y = -7;
    EXPECT_EQ(_FROMJULIAN(&m, &d, &y, c.day_number), c.julian_day) << c.what;
    EXPECT_EQ(m, c.month) << c.what;
    EXPECT_EQ(d, c.day) << c.what;
    EXPECT_EQ(y, c.year) << c.what;
  }
}

TEST(DayNumber, ToPartsSkipsNullPointers) {
  int16_t d = 0;
  EXPECT_EQ(_FROMJULIAN(nullptr, &d, nullptr, 152384), 2451545);
  EXPECT_EQ(d, 1);
}

TEST(CalendarQueries, LeapYears) {
  for (const auto &c : kLeapYears) EXPECT_EQ(ISLEAPYEAR(c.year), c.leap) << c.year;
}

TEST(CalendarQueries, DaysInMonth) {
  for (const auto &c : kDaysInMonth)
    EXPECT_EQ(DAYSINMONTH(c.month, c.year), c.expected) << c.month << "/" << c.year;
}

TEST(CalendarQueries, DayOfWeek) {
  for (const auto &c : kDayOfWeek) EXPECT_EQ(DAYOFWEEK(c.day_number), c.expected) << c.day_number;
}

TEST(CalendarQueries, YearName) {
  for (const auto &c : kYearName) EXPECT_EQ(YEARNAME(c.day_number), c.expected) << c.day_number;
}

TEST(DayNames, English) {
  for (const auto &c : kDayName) EXPECT_STREQ(DAYNAME(c.day_number), c.expected) << c.day_number;
}

TEST(DayNames, TextsAreOwnedByTheLibrary) {
  // The same pointer every time: a constant text, not a buffer refilled.
  EXPECT_EQ(DAYNAME(1), DAYNAME(8));
  EXPECT_EQ(DAYNAME(0), DAYNAME(-5));
}

}  // namespace
