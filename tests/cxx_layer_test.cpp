// The C++ layer (temprix.hpp) against the C calls it wraps: every wrapper
// is run on a table of inputs under several short-date settings and must
// give what the C call gives on a NUL-terminated copy of the same input.
// Touches the shared settings, the base year and the profile.
#include "temprix.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cases/text_cases.h"
#include "support/profile_fixture.h"

namespace {

using temprix_cases::Settings;
using temprix_test::apply;
using temprix_test::describe;

// Default, day first, year first, a field that forces four-digit years, the
// longest output format, and an empty separator (one field).
constexpr Settings kSettings[] = {
    temprix_cases::kDefaults, {"dd.MM.yyyy", "."}, {"yy-MM-dd", "-"},
    {"MMM/dd/yy", "/"},       {"MM/dd/yy/MM", "/"}, {"M/d/yy", ""},
};

using CxxLayer = temprix_test::LibraryState;

// Texts valid and invalid under one setting or another, short and long.
const std::string kTexts[] = {
    "12/25/93",   "2/1/93",       "2/30/93",    "12/25",      "",
    " 12/25/93",  "12/25/93xyz",  "2/29/2000",  "2/29/1900",  "10/16/1582",
    "25.12.1993", "1.2.2000",     "93-12-25",   "1993/12/25", "12/31/32767",
    "1/1/32768",  "000000001225/93",
    "0000000012/0000000025/0000001993 and a tail past the third field",
    "0000000012/0000000025/00000019931",
};

TEST_F(CxxLayer, HeaderExamplesHoldWithDefaultSettings) {
  EXPECT_EQ(temprix::parse_date("12/25/93"), std::optional<temprix::day_t>(150186));
  EXPECT_EQ(temprix::parse_date("2/30/93"), std::nullopt);
  EXPECT_EQ(temprix::format_date(150186), "12/25/93");
  EXPECT_EQ(temprix::format_date(1, 5, 2005), "01/05/05");
  EXPECT_EQ(temprix::day_name(150186), "Saturday");
  const auto end = temprix::last_day_of_month("2/1/93");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->day_number, 149886);
  EXPECT_EQ(end->text, "02/28/93");
  EXPECT_EQ(temprix::set_base_century(20), std::optional<std::int16_t>(19));
}

// The shared behaviour tables, run through the wrappers: each row's answer
// must come back in the C++ form.
TEST_F(CxxLayer, WrappersGiveTheBehaviourTablesAnswers) {
  for (const auto &row : temprix_cases::kToJul) {
    if (row.text == nullptr) continue;  // a view cannot be null
    SCOPED_TRACE(std::string(row.what) + ", " + describe(row.settings));
    apply(row.settings);
    SETBASEYEAR(row.century);
    const std::optional<temprix::day_t> want =
        row.expected == 0 ? std::nullopt : std::optional<temprix::day_t>(row.expected);
    EXPECT_EQ(temprix::parse_date(row.text), want);
  }
  for (const auto &row : temprix_cases::kStrDate) {
    SCOPED_TRACE(std::string(row.what) + ", " + describe(row.settings));
    apply(row.settings);
    EXPECT_EQ(temprix::format_date(row.month, row.day, row.year), row.expected);
  }
  for (const auto &row : temprix_cases::kToDate) {
    SCOPED_TRACE(std::string(row.what) + ", " + describe(row.settings));
    apply(row.settings);
    EXPECT_EQ(temprix::format_date(row.day_number), row.expected);
  }
  SETBASEYEAR(19);  // the month-end rows read two-digit years as 19xx
  for (const auto &row : temprix_cases::kLastDay) {
    SCOPED_TRACE(std::string(row.what) + ", " + describe(row.settings));
    apply(row.settings);
    const auto end = temprix::last_day_of_month(row.text);
    ASSERT_EQ(end.has_value(), row.expected != 0);
    if (end) {
      EXPECT_EQ(end->day_number, row.expected);
      EXPECT_EQ(end->text, row.rewritten);
    }
  }
  for (const auto &row : temprix_cases::kSetBaseYear) {
    SCOPED_TRACE(row.what);
    SETBASEYEAR(19);
    const std::optional<std::int16_t> want =
        row.expected == -1 ? std::nullopt : std::optional<std::int16_t>(row.expected);
    EXPECT_EQ(temprix::set_base_century(row.century), want);
  }
}

// Every prefix of each text is handed over as a view into the longer text,
// so the character after the view is never a NUL.
TEST_F(CxxLayer, ParseDateAndMonthEndMatchTheCCalls) {
  for (const Settings &s : kSettings) {
    apply(s);
    for (const std::string &text : kTexts) {
      for (std::size_t k = 0; k <= text.size(); ++k) {
        const std::string_view view(text.data(), k);
        const std::string copy(text, 0, k);
        SCOPED_TRACE(describe(s) + " text=\"" + copy + "\"");

        const temprix_day_t c_day = TOJUL(copy.c_str());
        EXPECT_EQ(temprix::parse_date(view).value_or(0), c_day);
        EXPECT_EQ(temprix::parse_date(view).has_value(), c_day != 0);
        EXPECT_EQ(temprix::parse_date_strict(view).value_or(0),
                  temprix_tojul_strict(copy.c_str()));

        std::vector<char> buffer(copy.begin(), copy.end());
        buffer.resize(copy.size() + TEMPRIX_DATE_TEXT_MAX, '\0');
        const temprix_day_t c_end = LASTDAYOFMONTH(buffer.data());
        const auto end = temprix::last_day_of_month(view);
        ASSERT_EQ(end.has_value(), c_end != 0);
        if (end) {
          EXPECT_EQ(end->day_number, c_end);
          EXPECT_EQ(end->text, std::string(buffer.data()));
        }
      }
    }
  }
}

// Strict reading refuses a view holding a NUL (what follows it is text
// after the date, which C would not see), and what is longer than any text
// of the strict form.
TEST_F(CxxLayer, ParseDateStrictRefusesANulAndLongTexts) {
  using namespace std::string_view_literals;
  const auto dmy = temprix::date_format::from_pattern("dd.MM.yy");
  ASSERT_TRUE(dmy.has_value());
  for (const std::string_view text : {"12/25/93\0garbage that is long"sv, "12/25/93\0"sv,
                                      "12/25/93\0x"sv, "12/25\0/93"sv}) {
    EXPECT_EQ(temprix::parse_date_strict(text), std::nullopt) << text.size();
    EXPECT_EQ(temprix::date_format::current().parse_strict(text), std::nullopt) << text.size();
  }
  EXPECT_EQ(dmy->parse_strict("25.12.93\0"sv), std::nullopt);
  EXPECT_EQ(dmy->parse_strict("25.12.93"sv), std::optional<temprix::day_t>(150186));
  EXPECT_EQ(temprix::parse_date_strict("12/25/93"sv), std::optional<temprix::day_t>(150186));
  EXPECT_EQ(temprix::parse_date_strict("12/31/32767"), std::optional<temprix::day_t>(11390164));
  EXPECT_EQ(temprix::parse_date_strict("12/31/032767"), std::nullopt);
  EXPECT_EQ(temprix_tojul_strict("12/31/032767"), 0);
}

// Long texts built of three fields with leading zeros, so that most of them
// name real dates and many run past the 32 characters the wrapper keeps.
TEST_F(CxxLayer, ParseDateMatchesTojulOnLongGeneratedTexts) {
  std::mt19937 random(20261218);
  const std::string separators = "/.- x";
  auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  int accepted = 0;
  int longer_than_kept = 0;
  for (const Settings &s : kSettings) {
    apply(s);
    for (int i = 0; i < 4000; ++i) {
      std::string text;
      for (int field = 0; field < 3; ++field) {
        text.append(static_cast<std::size_t>(pick(0, 9)), '0');
        text += std::to_string(pick(field == 2 ? 0 : 1, field == 2 ? 2100 : 31));
        text += separators[static_cast<std::size_t>(pick(0, 4))];
      }
      text.append(static_cast<std::size_t>(pick(0, 6)), '7');
      const std::string padded = text + "123";  // the view stops before this
      const std::string_view view(padded.data(), text.size());
      SCOPED_TRACE(describe(s) + " text=\"" + text + "\"");
      const temprix_day_t c_day = TOJUL(text.c_str());
      EXPECT_EQ(temprix::parse_date(view).value_or(0), c_day);
      accepted += c_day != 0;
      longer_than_kept += text.size() > temprix::date_text_read_max;
    }
  }
  // The sweep must have exercised both valid dates and the cut.
  EXPECT_GT(accepted, 1000);
  EXPECT_GT(longer_than_kept, 1000);
}

TEST_F(CxxLayer, FormatDateAndDayNameMatchTheCCalls) {
  const temprix_day_t days[] = {INT32_MIN, -1,     0,     1,
                                7,         150186, 152384, TEMPRIX_LAST_DAY,
                                TEMPRIX_LAST_DAY + 1, INT32_MAX};
  struct PartsRow {
    temprix_part_t month, day, year;
  };
  const PartsRow parts[] = {
      {12, 25, 1993},     {1, 5, 2005},      {100, 5, 1993},
      {12, 25, -1993},    {0, 0, 0},         {INT16_MIN, INT16_MIN, INT16_MIN},
      {INT16_MAX, INT16_MAX, INT16_MAX},
  };
  for (const Settings &s : kSettings) {
    apply(s);
    for (const temprix_day_t n : days) {
      SCOPED_TRACE(describe(s) + " day=" + std::to_string(n));
      char buffer[TEMPRIX_DATE_TEXT_MAX];
      const int16_t length = TODATE(buffer, n);
      const std::string text = temprix::format_date(n);
      EXPECT_EQ(text, std::string(buffer));
      EXPECT_EQ(text.size(), static_cast<std::size_t>(length));
      // The view is the library's own text, not a copy.
      EXPECT_EQ(temprix::day_name(n).data(), DAYNAME(n));
      EXPECT_EQ(temprix::day_name(n), std::string_view(DAYNAME(n)));
    }
    for (const PartsRow &p : parts) {
      SCOPED_TRACE(describe(s) + " parts=" + std::to_string(p.month) + "," +
                   std::to_string(p.day) + "," + std::to_string(p.year));
      char buffer[TEMPRIX_DATE_TEXT_MAX];
      const int16_t length = STRDATE(buffer, p.month, p.day, p.year);
      const std::string text = temprix::format_date(p.month, p.day, p.year);
      EXPECT_EQ(text, std::string(buffer));
      EXPECT_EQ(text.size(), static_cast<std::size_t>(length));
    }
  }
}

TEST_F(CxxLayer, DayNameFromStringsMatchesDaynameex) {
  static const int instance = 0;
  static const int empty_instance = 0;  // has no strings at all
  // Names around the wrapper's buffer sizes (32, 64): one that just fits,
  // ones that fill the buffer and make it read again, and a long one.
  const std::string names[7] = {
      "Freitag",          std::string(30, 's'), std::string(31, 'u'),
      std::string(32, 'm'), std::string(63, 't'), std::string(1000, 'w'),
      ""};
  for (int i = 0; i < 7; ++i)
    temprix_strings_set(&instance, static_cast<int16_t>(100 + i), names[i].c_str());

  const temprix_day_t days[] = {INT32_MIN, -5, 0, 1, 2, 3, 4, 5, 6, 7, 152384};
  std::vector<char> buffer(INT16_MAX);
  for (const void *inst : {static_cast<const void *>(&instance),
                           static_cast<const void *>(&empty_instance)}) {
    for (const int16_t base : {int16_t{100}, int16_t{99}, int16_t{INT16_MAX}}) {
      for (const temprix_day_t n : days) {
        SCOPED_TRACE("base=" + std::to_string(base) + " day=" + std::to_string(n) +
                     (inst == &instance ? " filled table" : " empty table"));
        const int16_t length = DAYNAMEEX(inst, base, buffer.data(), INT16_MAX, n);
        const std::string name = temprix::day_name_from_strings(inst, base, n);
        EXPECT_EQ(name, std::string(buffer.data()));
        EXPECT_EQ(name.size(), static_cast<std::size_t>(length));
      }
    }
  }
  // Day 5 has weekday index 5: string 105, the 1000-character name, read whole.
  EXPECT_EQ(temprix::day_name_from_strings(&instance, 100, 5).size(), 1000u);
  temprix_strings_clear(&instance);
}

// SETBASEYEAR and the wrapper, each from base century 19: same answer, and
// the same century left behind.
TEST_F(CxxLayer, SetBaseCenturyMatchesSetbaseyear) {
  for (const int16_t century : {int16_t{INT16_MIN}, int16_t{-1}, int16_t{0}, int16_t{14},
                                int16_t{15}, int16_t{20}, int16_t{99}, int16_t{100},
                                int16_t{INT16_MAX}}) {
    SCOPED_TRACE("century=" + std::to_string(century));
    SETBASEYEAR(19);
    const int16_t c_result = SETBASEYEAR(century);
    const int16_t c_after = SETBASEYEAR(19);
    const std::optional<int16_t> result = temprix::set_base_century(century);
    const int16_t after = SETBASEYEAR(19);
    EXPECT_EQ(result.value_or(-1), c_result);
    EXPECT_EQ(result.has_value(), c_result != -1);
    EXPECT_EQ(after, c_after);
  }
}

// temprix_set_year_window and the wrapper, each from the window 1900: the
// same answer, and the same window left behind.
TEST_F(CxxLayer, SetYearWindowMatchesTheCCall) {
  for (const int16_t first : {int16_t{INT16_MIN}, int16_t{19}, int16_t{1499}, int16_t{1500},
                              int16_t{1950}, int16_t{9900}, int16_t{9901}, int16_t{INT16_MAX}}) {
    SCOPED_TRACE("first year=" + std::to_string(first));
    temprix_set_year_window(1900);
    const int c_result = temprix_set_year_window(first);
    const int16_t c_after = temprix_year_window();
    temprix_set_year_window(1900);
    const bool result = temprix::set_year_window(first);
    EXPECT_EQ(result, c_result == 0);
    EXPECT_EQ(temprix::year_window(), c_after);
    EXPECT_EQ(temprix::year_window(), temprix_year_window());
  }
  SETBASEYEAR(19);
}

// temprix_todate_as and the wrapper: the same text for every pattern of the
// shared STRDATE table, on days across the range and outside it, patterns
// longer than the 11 characters that count included.
TEST_F(CxxLayer, FormatDateAsMatchesTheCCall) {
  for (const auto &row : temprix_cases::kStrDate) {
    const char *pattern = row.settings.pattern != nullptr ? row.settings.pattern : "MM/dd/yy";
    const char *separator = row.settings.separator != nullptr ? row.settings.separator : "/";
    for (const int32_t day : {int32_t{-1}, int32_t{0}, int32_t{1}, int32_t{150186},
                              int32_t{152443}, int32_t{TEMPRIX_LAST_DAY}, int32_t{INT32_MAX}}) {
      char buffer[TEMPRIX_DATE_TEXT_MAX];
      temprix_todate_as(buffer, day, pattern, separator);
      EXPECT_EQ(temprix::format_date_as(day, pattern, separator), buffer)
          << row.what << ", day " << day;
    }
  }
  // A NUL inside a view ends it, as in C.
  EXPECT_EQ(temprix::format_date_as(150186, std::string_view("dd.MM.yyyy\0xx", 13), "."),
            "25.12.1993");
}

// date_format against the C calls it makes, on the shared TOJUL table's
// texts under formats of every order.
TEST_F(CxxLayer, DateFormatMatchesTheCCalls) {
  for (const char *pattern : {"MM/dd/yy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yy"}) {
    const auto f = temprix::date_format::from_pattern(pattern, std::nullopt, 1950);
    ASSERT_TRUE(f.has_value()) << pattern;
    temprix_format c;
    ASSERT_EQ(temprix_format_init(&c, pattern, nullptr, 1950), 0);
    for (const auto &row : temprix_cases::kToJul) {
      if (row.text == nullptr) continue;
      const int32_t want = temprix_tojul_with(&c, row.text);
      EXPECT_EQ(f->parse(row.text).value_or(0), want) << pattern << ", " << row.what;
      EXPECT_EQ(f->parse_strict(row.text).value_or(0), temprix_tojul_strict_with(&c, row.text, nullptr))
          << pattern << ", " << row.what;
    }
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    temprix_todate_with(&c, buffer, 150186);
    EXPECT_EQ(f->format(150186), buffer) << pattern;
  }
  EXPECT_EQ(temprix::date_format::from_pattern("MMM/dd/yy"), std::nullopt);
  EXPECT_EQ(temprix::date_format::from_pattern("dd.MM.yyyy", '/'), std::nullopt);
  EXPECT_EQ(temprix::date_format::from_pattern("dd.MM.yyyy.........."), std::nullopt);
  EXPECT_EQ(temprix::date_format::from_pattern(std::string_view("dd.MM.yyyy\0xx", 13))
                ->parse("25.12.1993"),
            std::optional<temprix::day_t>(150186));
  EXPECT_EQ(temprix::date_format::current().format(150186), "12/25/93");
}

TEST_F(CxxLayer, ReloadDateSettingsPicksUpTheProfileAsInitdateDoes) {
  ASSERT_EQ(TOJUL("25.12.1993"), 0);  // default settings: month first
  temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
  temprix_profile_set("intl", "sDate", ".");
  EXPECT_EQ(temprix::parse_date("25.12.1993"), std::nullopt);  // not reloaded yet
  temprix::reload_date_settings();
  EXPECT_EQ(temprix::parse_date("25.12.1993"), std::optional<temprix::day_t>(150186));
  EXPECT_EQ(temprix::format_date(150186), "25.12.1993");
}

}  // namespace
