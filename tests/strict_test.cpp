// temprix_tojul_strict against TOJUL: the rows where the two must agree
// (text of exactly the current form) and where strict must refuse what
// TOJUL accepts; then a sweep over every real date printed in a strict
// form, and mutants of each printed text.
#include <gtest/gtest.h>

#include <string>

#include "support/profile_fixture.h"

namespace {

using namespace temprix_cases;
using temprix_test::apply;
using temprix_test::describe;

class Strict : public temprix_test::LibraryState {};

struct StrictCase {
  const char *what;
  Settings settings;
  const char *text;
  bool agrees;  // strict gives what TOJUL gives; otherwise strict gives 0
  int32_t tojul;  // what TOJUL gives
};

constexpr Settings kDayFirst{"dd.MM.yyyy", "."};
constexpr Settings kIso{"yyyy-MM-dd", "-"};

constexpr StrictCase kStrict[] = {
    // Agree: exactly the form.
    {"the default form", kDefaults, "12/25/93", true, 150186},
    {"one-digit month and day", kDefaults, "1/5/05", true, 117690},
    {"a four-digit year", kDefaults, "12/25/1993", true, 150186},
    {"a three-digit year", kDefaults, "12/25/993", true, 150186},
    {"a five-digit year read modulo 65536", kDefaults, "1/1/67529", true, 149828},
    {"an impossible date in the form", kDefaults, "2/30/93", true, 0},
    {"month 13 in the form", kDefaults, "13/1/99", true, 0},
    {"day first", kDayFirst, "25.12.1993", true, 150186},
    {"year first", kIso, "1993-12-25", true, 150186},
    {"year first, five-digit year", kIso, "32767-12-31", true, 11390164},

    // Differ: TOJUL reads them, strict refuses them.
    {"text after the date", kDefaults, "12/25/93xyz", false, 150186},
    {"a trailing separator", kDefaults, "12/25/93/", false, 150186},
    {"a leading space", kDefaults, " 12/25/93", false, 0},
    {"a trailing space", kDefaults, "12/25/93 ", false, 150186},
    {"another separator", kDefaults, "12-25-93", false, 150186},
    {"a space as separator", kDefaults, "12 25 93", false, 150186},
    {"a field cut at 10 digits", kDefaults, "000000001225/93", false, 150166},
    {"a three-digit month", kDefaults, "012/25/93", false, 150186},
    {"a three-digit day", kDefaults, "12/025/93", false, 150186},
    {"a six-digit year", kDefaults, "12/25/001993", false, 150186},
    {"an empty field", kDefaults, "12//93", false, 0},
    {"two fields", kDefaults, "12/25", false, 0},
    {"a sign", kDefaults, "+12/25/93", false, 0},
    {"text after the date, day first", kDayFirst, "25.12.1993x", false, 150186},
    {"a five-digit day under year-first", kIso, "1993-12-00025", false, 150186},
    {"a five-digit year in first place of month-first", kDefaults, "00012/25/93", false, 150186},
    {"no separator in the settings", {"MM/dd/yy", ""}, "12/25/93", false, 150186},
    {"a separator the pattern lacks", {"dd.MM.yy", "/"}, "25/12/93", false, 150186},
    {"the empty text", kDefaults, "", false, 0},
};

TEST_F(Strict, AgreesWithTojulOnlyOnTheExactForm) {
  for (const StrictCase &c : kStrict) {
    apply(c.settings);
    const std::string where = std::string(c.what) + ": \"" + c.text + "\" (" + describe(c.settings) + ")";
    EXPECT_EQ(TOJUL(c.text), c.tojul) << where;
    EXPECT_EQ(temprix_tojul_strict(c.text), c.agrees ? c.tojul : 0) << where;
  }
}

TEST_F(Strict, NullText) { EXPECT_EQ(temprix_tojul_strict(nullptr), 0); }

TEST_F(Strict, FollowsTheBaseYear) {
  SETBASEYEAR(20);
  EXPECT_EQ(temprix_tojul_strict("12/25/05"), 154569);
  EXPECT_EQ(temprix_tojul_strict("12/25/05"), TOJUL("12/25/05"));
}

// Every real date, printed in a strict form with the whole year, reads
// back to its day number; the same text with one character added in front
// or at the end, or with the other separator, is refused.
TEST_F(Strict, SweepOfEveryDate) {
  const Settings forms[] = {{"M/d/yyyy", "/"}, {"dd.MM.yyyy", "."}, {"yyyy-MM-dd", "-"}};
  for (const Settings &form : forms) {
    apply(form);
    int32_t visited = 0, last = 0;
    char text[TEMPRIX_DATE_TEXT_MAX + 2];
    for (int32_t n = 1; n <= TEMPRIX_LAST_DAY; ++n) {
      TODATE(text, n);
      const int32_t strict = temprix_tojul_strict(text);
      if (strict != n) {
        ADD_FAILURE() << describe(form) << ": day " << n << " printed \"" << text
                      << "\" reads " << strict;
        break;
      }
      ++visited;
      last = n;
    }
    EXPECT_EQ(visited, TEMPRIX_LAST_DAY) << describe(form);
    EXPECT_EQ(last, TEMPRIX_LAST_DAY) << describe(form);
  }
}

TEST_F(Strict, MutantsOfPrintedDatesAreRefused) {
  apply({"dd.MM.yyyy", "."});
  for (int32_t n = 1; n <= TEMPRIX_LAST_DAY; n += 997) {
    char text[TEMPRIX_DATE_TEXT_MAX];
    TODATE(text, n);
    const std::string s = text;
    std::string other = s;
    for (char &c : other) c = c == '.' ? '/' : c;
    for (const std::string &mutant : {s + "x", s + ".", " " + s, "0" + s, "." + s, other}) {
      EXPECT_EQ(temprix_tojul_strict(mutant.c_str()), 0) << "\"" << mutant << "\"";
    }
  }
}

}  // namespace
