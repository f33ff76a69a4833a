// The behaviour tables of the native tests (tests/cases/) and the DAYNAMEEX
// cases on the program's own string table (day_names.rc), run through any
// way of calling the fifteen exports: `api` holds one callable per export
// (the import library's functions, or pointers bound by ordinal).  Writes the
// "intl" profile keys for each row; the caller saves and restores them.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "cases/calendar_cases.h"
#include "cases/text_cases.h"
#include "day_names.h"
#include "harness.h"
#include "profile_guard.h"
#include "temprix.h"

namespace temprix_wintest {

// Names a row that has no name of its own by its input, for the failure
// message; the text lasts until the next call.
[[gnu::format(printf, 1, 2)]] inline const char *row(const char *format, ...) {
  static char text[64];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

template <typename Api>
void run_calendar_tables(const Api &api) {
  namespace cases = temprix_cases;
  for (const auto &c : cases::kToJulian)
    expect_eq(api.to_julian(c.month, c.day, c.year), c.expected, "_TOJULIAN", c.what);
  for (const auto &c : cases::kFromJulian) {
    temprix_part_t month = -1, day = -1, year = -1;
    expect_eq(api.from_julian(&month, &day, &year, c.day_number), c.julian_day,
              "_FROMJULIAN result", c.what);
    expect_eq(month, c.month, "_FROMJULIAN month", c.what);
    expect_eq(day, c.day, "_FROMJULIAN day", c.what);
    expect_eq(year, c.year, "_FROMJULIAN year", c.what);
  }
  for (const auto &c : cases::kLeapYears)
    expect_eq(api.is_leap_year(c.year), c.leap, "ISLEAPYEAR", row("year %d", c.year));
  for (const auto &c : cases::kDaysInMonth)
    expect_eq(api.days_in_month(c.month, c.year), c.expected, "DAYSINMONTH",
              row("month %d of %d", c.month, c.year));
  for (const auto &c : cases::kDayOfWeek)
    expect_eq(api.day_of_week(c.day_number), c.expected, "DAYOFWEEK",
              row("day %ld", static_cast<long>(c.day_number)));
  for (const auto &c : cases::kYearName)
    expect_eq(api.year_name(c.day_number), c.expected, "YEARNAME",
              row("day %ld", static_cast<long>(c.day_number)));
  for (const auto &c : cases::kDayName)
    expect_text(api.day_name(c.day_number), c.expected, "DAYNAME",
                row("day %ld", static_cast<long>(c.day_number)));
  for (const std::int16_t code : {std::int16_t{0}, std::int16_t{1}, std::int16_t{-1}})
    expect_eq(api.wep(code), 1, "WEP", row("exit code %d", code));
}

template <typename Api>
void run_text_tables(const Api &api) {
  namespace cases = temprix_cases;
  // A row's settings in the real profile (a NULL value removes the key, so
  // that the reader's default applies), loaded at once.
  const auto apply = [&api](const cases::Settings &settings) {
    ProfileGuard::set(settings.pattern, settings.separator);
    api.init_date();
  };
  // The first text operation loads the settings once more; take that load
  // here, so that each row runs under its own settings only.
  api.to_jul(nullptr);
  char buffer[TEMPRIX_DATE_TEXT_MAX];

  for (const auto &c : cases::kStrDate) {
    apply(c.settings);
    const std::int16_t length = api.str_date(buffer, c.month, c.day, c.year);
    expect_text(buffer, c.expected, "STRDATE", c.what);
    expect_eq(length, std::strlen(c.expected), "STRDATE length", c.what);
  }
  for (const auto &c : cases::kToDate) {
    apply(c.settings);
    expect_eq(api.to_date(buffer, c.day_number), c.length, "TODATE length", c.what);
    expect_text(buffer, c.expected, "TODATE", c.what);
  }
  for (const auto &c : cases::kToJul) {
    apply(c.settings);
    api.set_base_year(c.century);
    expect_eq(api.to_jul(c.text), c.expected, "TOJUL", c.what);
  }
  api.set_base_year(19);
  for (const auto &c : cases::kSetBaseYear) {
    api.set_base_year(19);
    expect_eq(api.set_base_year(c.century), c.expected, "SETBASEYEAR", c.what);
    expect_eq(api.set_base_year(19), c.expected == -1 ? 19 : c.century,
              "SETBASEYEAR keeps the century it set", c.what);
  }
  for (const auto &c : cases::kLastDay) {
    apply(c.settings);
    std::strcpy(buffer, c.text);
    expect_eq(api.last_day_of_month(buffer), c.expected, "LASTDAYOFMONTH", c.what);
    expect_text(buffer, c.rewritten, "LASTDAYOFMONTH buffer", c.what);
  }
  apply(cases::kDefaults);
}

struct DayNameExCase {
  const char *what;
  std::int16_t base_id;
  std::int16_t capacity;
  temprix_day_t day_number;
  const char *expected;  // the whole buffer as a C string
  std::int16_t copied;
};

// Day numbers: 7 is a Friday (weekday 0), 152384 a Saturday (1 January
// 2000), 6 a Thursday (weekday 6).
inline constexpr DayNameExCase kDayNameEx[] = {
    {"Friday is the base ID", TEST_DAY_NAMES_BASE, 32, 7, "Vendredi", 8},
    {"Saturday is base + 1", TEST_DAY_NAMES_BASE, 32, 152384, "Samedi", 6},
    {"Thursday is base + 6", TEST_DAY_NAMES_BASE, 32, 6, "Jeudi", 5},
    {"a small capacity keeps capacity - 1 characters", TEST_DAY_NAMES_BASE, 4,
     152384, "Sam", 3},
    {"a capacity of one holds the NUL only", TEST_DAY_NAMES_BASE, 1, 152384, "", 0},
    {"the exact capacity holds the whole name", TEST_DAY_NAMES_BASE, 7, 152384,
     "Samedi", 6},
    {"a missing ID stores the empty text", TEST_NO_NAMES_BASE, 32, 152384, "", 0},
    {"base + weekday wraps in 16 bits", 32767, 32, 152384, "Samedi (ID 32768)", 17},
    {"day number 0 has no name", TEST_DAY_NAMES_BASE, 32, 0, "", 0},
    {"a negative day number has no name", TEST_DAY_NAMES_BASE, 32, -5, "", 0},
};

// DAYNAMEEX on the string table of this program (`self`) and of the DLL
// (`library`), which has none.
template <typename Api>
void run_day_name_ex(const Api &api, HINSTANCE self, HINSTANCE library) {
  for (const DayNameExCase &c : kDayNameEx) {
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);  // shows what the call stored
    buffer[sizeof buffer - 1] = '\0';
    expect_eq(api.day_name_ex(self, c.base_id, buffer, c.capacity, c.day_number), c.copied,
              "DAYNAMEEX result", c.what);
    expect_text(buffer, c.expected, "DAYNAMEEX buffer", c.what);
  }

  // Capacities that hold nothing: the buffer is not written at all.
  for (const std::int16_t capacity : {std::int16_t{0}, std::int16_t{-1}}) {
    char buffer[4] = {'x', 'x', 'x', '\0'};
    expect_eq(api.day_name_ex(self, TEST_DAY_NAMES_BASE, buffer, capacity, 152384), 0,
              "DAYNAMEEX", "no capacity, nothing copied");
    expect_text(buffer, "xxx", "DAYNAMEEX", "no capacity, buffer untouched");
  }
  expect_eq(api.day_name_ex(self, TEST_DAY_NAMES_BASE, nullptr, 32, 152384), 0,
            "DAYNAMEEX", "a NULL buffer");

  // The instance picks the module: the DLL has no string table of its own.
  char buffer[32] = "x";
  expect_eq(api.day_name_ex(library, TEST_DAY_NAMES_BASE, buffer, sizeof buffer, 152384),
            0, "DAYNAMEEX", "the library's own module has no names");
  expect_text(buffer, "", "DAYNAMEEX", "the library's own module has no names");
}

}  // namespace temprix_wintest
