// Short-date settings and weekday names from real installed locales
// (Debian's locales-all), through the public host API.  The process's
// global locale must stay as it was: the library never calls setlocale.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/profile_fixture.h"

namespace {

// Each test starts with a check that real locales are installed and a record of the global locale,
// and ends by comparing that record and clearing the strings stored for its table.
class FromLocale : public temprix_test::LibraryState {
 protected:
  void SetUp() override {
    LibraryState::SetUp();
    ASSERT_TRUE(installed("de_DE.UTF-8"))
        << "the locale tests need real locales: install Debian's locales-all";
    // A null locale argument only queries. The result is copied into a std::string because a later
    // setlocale call may overwrite the returned text.
    global_before_ = setlocale(LC_ALL, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(setlocale(LC_ALL, nullptr), global_before_) << "the global locale changed";
    temprix_strings_clear(&table_);
    LibraryState::TearDown();
  }

  static bool installed(const char *name) {
    // newlocale builds a separate object and leaves the global locale alone; it returns null when
    // the name is not available.
    const locale_t l = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) return false;
    freelocale(l);
    return true;
  }
  static std::string date_text(int32_t n) {
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    TODATE(buffer, n);
    return buffer;
  }

  std::string global_before_;
  // One char cannot hold the names, so its address serves as the key. A later fixture may get the
  // same address, which is why TearDown clears the table.
  const char table_ = 0;  // the string-table instance
};

struct LocaleCase {
  const char *locale;
  const char *christmas_1993;  // TODATE(150186) under the locale's settings
};

constexpr LocaleCase kLocales[] = {
    {"C", "12/25/93"},
    {"POSIX", "12/25/93"},
    {"en_US.UTF-8", "12/25/1993"},
    {"en_GB.UTF-8", "25/12/93"},
    {"de_DE.UTF-8", "25.12.1993"},
    {"cs_CZ.UTF-8", "25.12.1993"},
    {"sv_SE.UTF-8", "1993-12-25"},
    {"hu_HU.UTF-8", "1993-12-25"},
    {"nl_NL.UTF-8", "25-12-93"},
    {"ca_ES.UTF-8", "25/12/93"},
    {"ne_NP", "93/12/25"},
};

TEST_F(FromLocale, SettingsReadAndPrintDates) {
  for (const LocaleCase &c : kLocales) {
    temprix_profile_clear();
    ASSERT_EQ(temprix_profile_from_locale(c.locale), 0) << c.locale;
    INITDATE();
    EXPECT_EQ(date_text(150186), c.christmas_1993) << c.locale;
    // Rows with a two-digit year read back as 1993 only while the base century is 19.
    EXPECT_EQ(TOJUL(c.christmas_1993), 150186) << c.locale;
    EXPECT_EQ(temprix_tojul_strict(c.christmas_1993), 150186) << c.locale;
  }
}

TEST_F(FromLocale, OneLetterFieldsPrintWithoutPadding) {
  ASSERT_EQ(temprix_profile_from_locale("cs_CZ.UTF-8"), 0);
  INITDATE();
  // 25 December has two digits in both fields and cannot show padding; here dd.MM.yyyy would give
  // 05.01.2000.
  EXPECT_EQ(date_text(152388), "5.1.2000");  // 5 January 2000
}

TEST_F(FromLocale, UnmappableOrMissingLocaleChangesNothing) {
  for (const char *name : {"ja_JP.UTF-8", "sl_SI.UTF-8", "sr_RS.UTF-8", "xx_NOWHERE.UTF-8"}) {
    temprix_profile_clear();
    // These settings differ from the defaults, so a profile that was cleared instead of kept would
    // print 12/25/93.
    temprix_profile_set("intl", "sShortDate", "yy-MM-dd");
    temprix_profile_set("intl", "sDate", "-");
    EXPECT_EQ(temprix_profile_from_locale(name), -1) << name;
    INITDATE();
    EXPECT_EQ(date_text(150186), "93-12-25") << name << ": the profile was changed";
  }
}

TEST_F(FromLocale, NullAndEmptyNameReadTheEnvironment) {
  const char *saved = std::getenv("LC_ALL");
  // The copy is made before the first setenv, which may invalidate the pointer from getenv;
  // afterwards the pointer only tells whether the variable was set.
  const std::string restore = saved != nullptr ? saved : "";
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  temprix_profile_clear();
  EXPECT_EQ(temprix_profile_from_locale(nullptr), 0);
  INITDATE();
  EXPECT_EQ(date_text(150186), "25/12/93");

  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(temprix_profile_from_locale(""), 0);
  INITDATE();
  EXPECT_EQ(date_text(150186), "25.12.1993");
  if (saved != nullptr) setenv("LC_ALL", restore.c_str(), 1);
  else unsetenv("LC_ALL");
}

// Oracle for the weekday: <chrono>'s civil calendar, not the library.
// Returns DAY_1 (Sunday) to DAY_7 (Saturday).
nl_item day_item(int32_t day_number) {
  using namespace std::chrono;
  // Day 0 is 15 October 1582. Day 152384 is then 1 January 2000, a Saturday, whose encoding 6
  // gives DAY_7.
  const sys_days day = sys_days{1582y / October / 15} + days{day_number};
  return static_cast<nl_item>(DAY_1 + static_cast<int>(weekday{day}.c_encoding()));
}

TEST_F(FromLocale, DayNamesFollowTheLocaleInTheLibrarysOrder) {
  for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "C"}) {
    // Seven IDs counted up from 32765 pass 32767, the largest int16_t, so storing and looking up
    // must agree there too.
    for (const int16_t base : {int16_t{0}, int16_t{100}, int16_t{32765}}) {
      // Without this, names left from the previous locale or base could hide one that was not
      // stored.
      temprix_strings_clear(&table_);
      ASSERT_EQ(temprix_strings_from_locale(&table_, base, name), 0) << name;
      const locale_t l = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
      ASSERT_NE(l, static_cast<locale_t>(nullptr));
      for (int32_t n = 152384; n < 152384 + 7; ++n) {  // a week from 1 January 2000
        char buffer[128];
        DAYNAMEEX(&table_, base, buffer, sizeof buffer, n);
        EXPECT_STREQ(buffer, nl_langinfo_l(day_item(n), l))
            << name << ", base " << base << ", day " << n;
      }
      // The text from nl_langinfo_l belongs to the locale object, so it is freed only after the
      // week's comparisons.
      freelocale(l);
    }
  }
}

TEST_F(FromLocale, GermanSaturday) {
  ASSERT_EQ(temprix_strings_from_locale(&table_, 100, "de_DE.UTF-8"), 0);
  char buffer[32];
  EXPECT_EQ(DAYNAMEEX(&table_, 100, buffer, sizeof buffer, 152384), 7);
  EXPECT_STREQ(buffer, "Samstag");
}

TEST_F(FromLocale, DayNameFailuresChangeNothing) {
  // With base 100, day 152384 looks up ID 101, so this string shows whether a failed load touched
  // the table.
  ASSERT_EQ(temprix_strings_set(&table_, 101, "kept"), 0);
  EXPECT_EQ(temprix_strings_from_locale(&table_, 100, "xx_NOWHERE.UTF-8"), -1);
  EXPECT_EQ(temprix_strings_from_locale(nullptr, 100, "de_DE.UTF-8"), -1);
  char buffer[32];
  DAYNAMEEX(&table_, 100, buffer, sizeof buffer, 152384);  // ID 101
  EXPECT_STREQ(buffer, "kept");
}

}  // namespace
