// The per-call format (temprix_format) and its _with forms: which patterns
// name a date; random formats, read and printed through the _with forms
// and through the shared settings made the same (profile, INITDATE, the
// window), scalar and column at every vector level, giving the same
// results; the shared case tables through temprix_format_current; and the
// failure values of a NULL or refused format.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cases/text_cases.h"
#include "cases/window_cases.h"
#include "columns/columns.h"
#include "support/column_layouts.h"
#include "support/profile_fixture.h"
#include "temprix.h"

namespace {

using temprix::columns::Level;
namespace columns = temprix::columns;
using temprix_test::apply;

// Levels come out in ascending enumerator order, so back() is the highest one this machine offers.
// TearDown relies on that order, and on at least one level being available, since back() of an
// empty vector is undefined.
std::vector<Level> available_levels() {
  std::vector<Level> levels;
  for (int i = 0; i < columns::kLevelCount; ++i)
    if (columns::level_available(static_cast<Level>(i))) levels.push_back(static_cast<Level>(i));
  return levels;
}

// Tests here change two things that outlive a test: the forced column level and the shared year
// window. Both are put back after each test, so a test may end, or fail, with either of them
// changed.
class FormatValue : public temprix_test::LibraryState {
 protected:
  // Runs after a failed ASSERT too, so a test that stops in the middle of its level loop does not
  // leave a low level forced for the next one.
  void TearDown() override {
    columns::force_level(available_levels().back());
    temprix_set_year_window(1900);
    LibraryState::TearDown();
  }
};

// ---- Which patterns name a date ---------------------------------------------

struct InitCase {
  // Names the row in failure messages.
  const char *what;
  // A NULL separator leaves the choice to the pattern's own; a given one must agree with the
  // pattern, so "dd.MM.yyyy" with "/" is refused.
  const char *pattern, *separator;
  // 0 stands outside the range and is accepted as no window given; otherwise 1500 to 9900 is
  // accepted, with 1499 and 9901 as the refused neighbours.
  std::int16_t first_year;
  // What temprix_format_init returns: 0 when accepted, -1 when refused.
  int expected;
};

// Accepted patterns come first, then the refused ones. A date needs its three fields once each, in
// an order the reader takes, with the same single separator twice between them. The month and day
// take one or two letters, the year two or four.
constexpr InitCase kInit[] = {
    {"the default pattern", "MM/dd/yy", nullptr, 0, 0},
    {"its separator given", "MM/dd/yy", "/", 0, 0},
    {"day first, four-digit year", "dd.MM.yyyy", nullptr, 0, 0},
    {"year first", "yyyy-MM-dd", nullptr, 0, 0},
    {"one-letter month and day", "M/d/yy", nullptr, 0, 0},
    {"day first, one-letter fields", "d.M.yyyy", nullptr, 0, 0},
    {"a space separator", "dd MM yyyy", nullptr, 0, 0},
    {"a '%' separator", "MM%dd%yy", nullptr, 0, 0},
    {"the first window", "MM/dd/yy", nullptr, 1500, 0},
    {"the last window", "MM/dd/yy", nullptr, 9900, 0},
    {"a window off a century", "MM/dd/yy", nullptr, 1950, 0},
    {"a NULL pattern", nullptr, nullptr, 0, -1},
    {"the empty pattern", "", nullptr, 0, -1},
    {"no separator", "yyyyMMdd", nullptr, 0, -1},
    {"one field", "dd", nullptr, 0, -1},
    {"two fields", "dd.MM", nullptr, 0, -1},
    {"four fields", "MM/dd/yy/dd", nullptr, 0, -1},
    {"a trailing separator", "MM/dd/yy/", nullptr, 0, -1},
    {"a leading separator", "/MM/dd/yy", nullptr, 0, -1},
    {"a doubled separator", "MM//dd/yy", nullptr, 0, -1},
    {"two different separators", "dd.MM/yyyy", nullptr, 0, -1},
    {"the pattern lacks the given separator", "dd.MM.yyyy", "/", 0, -1},
    {"an empty separator", "MM/dd/yy", "", 0, -1},
    {"a separator of two characters", "MM/dd/yy", "/-", 0, -1},
    {"a digit separator", "MM1dd1yy", nullptr, 0, -1},
    {"a letter separator", "MMxddxyy", nullptr, 0, -1},
    {"a control-character separator", "MM\tdd\tyy", nullptr, 0, -1},
    {"a byte above 127 as separator", "MM\xb7" "dd\xb7yy", nullptr, 0, -1},
    {"a three-letter month", "MMM/dd/yy", nullptr, 0, -1},
    {"a one-letter year", "MM/dd/y", nullptr, 0, -1},
    {"a three-letter year", "MM/dd/yyy", nullptr, 0, -1},
    {"a three-letter day", "MM/ddd/yy", nullptr, 0, -1},
    {"lower-case m is minutes", "mm/dd/yy", nullptr, 0, -1},
    {"a time pattern", "hh:mm:ss", nullptr, 0, -1},
    {"mixed letters in a field", "Md/dd/yy", nullptr, 0, -1},
    {"a field twice", "MM/MM/yy", nullptr, 0, -1},
    {"an order the reader does not take", "yyyy-dd-MM", nullptr, 0, -1},
    {"month, year, day", "MM/yy/dd", nullptr, 0, -1},
    {"a window below the range", "MM/dd/yy", nullptr, 1499, -1},
    {"a window above the range", "MM/dd/yy", nullptr, 9901, -1},
    {"a negative window", "MM/dd/yy", nullptr, -1900, -1},
    {"a century number, not a year", "MM/dd/yy", nullptr, 19, -1},
};

TEST_F(FormatValue, WhichPatternsNameADate) {
  for (const InitCase &c : kInit) {
    // Left uninitialised on purpose of the check: after a refusal the _with calls below still read
    // it, so init has to write a recognisable refused state and not merely return -1.
    temprix_format f;
    EXPECT_EQ(temprix_format_init(&f, c.pattern, c.separator, c.first_year), c.expected)
        << c.what;
    // A refused format gives every _with form's failure value.
    if (c.expected != 0) {
      // Neither -1 nor the "x" in the buffer is an expected result, so the checks below pass only
      // if the calls store a reason and empty the buffer.
      int reason = -1;
      char buffer[TEMPRIX_DATE_TEXT_MAX] = "x";
      // Valid text under the default format, so the 0 comes from the refused format and not from
      // the text.
      EXPECT_EQ(temprix_tojul_with(&f, "12/25/93"), 0) << c.what;
      EXPECT_EQ(temprix_tojul_strict_with(&f, "12/25/93", &reason), 0) << c.what;
      EXPECT_EQ(reason, TEMPRIX_STRICT_MALFORMED) << c.what;
      // 150186 is 25 December 1993, a printable day, so again the format alone causes the failure.
      EXPECT_EQ(temprix_todate_with(&f, buffer, 150186), 0) << c.what;
      EXPECT_STREQ(buffer, "") << c.what;
    }
  }
  // With no format to write to, init reports -1 even for a good pattern.
  EXPECT_EQ(temprix_format_init(nullptr, "MM/dd/yy", nullptr, 0), -1);
}

// A refused or NULL format makes every element of a column call a failure.
TEST_F(FormatValue, NoFormatFailsEveryElement) {
  temprix_format refused;
  ASSERT_EQ(temprix_format_init(&refused, "MMM/dd/yy", nullptr, 0), -1);
  // The casts give both elements one type, which the braced list needs for its element type to be
  // deduced.
  for (const temprix_format *f : {static_cast<const temprix_format *>(nullptr),
                                  static_cast<const temprix_format *>(&refused)}) {
    const char *texts[] = {"12/25/93", "12/26/93"};
    // Two texts of 8 characters back to back. Element i spans offsets[i] to offsets[i + 1], so 0,
    // 8, 16 cuts the same two dates that the fixed-width calls find with width 8.
    const char data[] = "12/25/9312/26/93";
    const std::int32_t offsets[] = {0, 8, 16};
    // Values no reader returns for these inputs: a 0 found later was written by a call.
    std::int32_t out[2] = {-7, -7};
    std::uint8_t reasons[2] = {0xEE, 0xEE};
    // The reader calls return the number of failed elements, so 2 means both failed.
    EXPECT_EQ(temprix_tojul_array_with(f, texts, 2, out), 2u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(temprix_tojul_column_with(f, data, offsets, 2, out), 2u);
    EXPECT_EQ(temprix_tojul_fixed_with(f, data, 8, 2, out), 2u);
    EXPECT_EQ(temprix_tojul_strict_array_with(f, texts, 2, out), 2u);
    EXPECT_EQ(temprix_tojul_strict_column_with(f, data, offsets, 2, out), 2u);
    EXPECT_EQ(temprix_tojul_strict_fixed_with(f, data, 8, 2, out), 2u);
    EXPECT_EQ(temprix_tojul_strict_column_reason_with(f, data, offsets, 2, out, reasons), 2u);
    EXPECT_EQ(out[1], 0);
    // The reason is the same as for a badly shaped text: without a format there is no shape for
    // the text to match.
    EXPECT_EQ(reasons[0], TEMPRIX_STRICT_MALFORMED);
    EXPECT_EQ(reasons[1], TEMPRIX_STRICT_MALFORMED);
    const std::int32_t days[] = {150186, 150187};
    // Room for two texts of the greatest length. TEMPRIX_DATE_TEXT_MAX counts the NUL, which the
    // column form does not store, hence the minus one.
    char printed[2 * (TEMPRIX_DATE_TEXT_MAX - 1)];
    std::int32_t printed_offsets[3] = {-7, -7, -7};
    EXPECT_EQ(temprix_todate_column_with(f, days, 2, printed, printed_offsets), 0u);
    // The last offset is the total length, so 0 says that both elements came out empty.
    EXPECT_EQ(printed_offsets[2], 0);
    char text[TEMPRIX_DATE_TEXT_MAX] = "2/1/93";
    EXPECT_EQ(temprix_lastdayofmonth_with(f, text), 0);
    // On failure the caller's text stays as it was, unlike temprix_todate_with, which empties its
    // buffer.
    EXPECT_STREQ(text, "2/1/93");
  }
}

// A format holds its settings: changing the shared ones afterwards does not
// move it, and the _with forms leave the shared ones as they were.
TEST_F(FormatValue, AFormatIsAValue) {
  temprix_format f;
  // The window runs from 1950 to 2049. Year 49 lies 99 years after 1950 and reads as 2049; 93 lies
  // 43 years after it and reads as 1993.
  ASSERT_EQ(temprix_format_init(&f, "dd.MM.yy", nullptr, 1950), 0);
  // Everything below goes through the copy, so a plain struct copy must carry the whole format.
  const temprix_format copy = f;
  // Order, separator, year width and window all differ from the format's, so a _with form that
  // looked at any of the shared ones would give another result.
  apply({"yyyy-MM-dd", "-"});
  SETBASEYEAR(18);  // 49 would be 1849
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  EXPECT_EQ(temprix_tojul_with(&copy, "25.12.49"), 170640);  // 2049 in the window from 1950
  EXPECT_EQ(temprix_todate_with(&copy, buffer, 150186), 8);
  EXPECT_STREQ(buffer, "25.12.93");
  // So do the column forms, at every level, on a run long enough for the
  // vector kernels.
  const std::vector<std::string> texts(100, "25.12.49");
  const temprix_test::ColumnLayouts layouts(texts, 8);
  for (Level level : available_levels()) {
    // Levels come from available_levels, so a refusal here is an error; going on would test the
    // previous level again.
    ASSERT_TRUE(columns::force_level(level));
    // A fresh vector for each level keeps the results of the level before from passing for this
    // one's.
    std::vector<std::int32_t> out(texts.size(), -7);
    EXPECT_EQ(temprix_tojul_fixed_with(&copy, layouts.fixed.get(), 8, texts.size(), out.data()), 0u);
    EXPECT_EQ(out, std::vector<std::int32_t>(texts.size(), 170640));
    EXPECT_EQ(temprix_tojul_strict_column_with(&copy, layouts.column.get(), layouts.offsets.data(),
                                               texts.size(), out.data()),
              0u);
    EXPECT_EQ(out, std::vector<std::int32_t>(texts.size(), 170640));
    // 0xEE differs from TEMPRIX_STRICT_OK, so an entry the call skipped shows up in the
    // comparison.
    std::vector<std::uint8_t> reasons(texts.size(), 0xEE);
    EXPECT_EQ(temprix_tojul_strict_column_reason_with(&copy, layouts.column.get(),
                                                      layouts.offsets.data(), texts.size(),
                                                      out.data(), reasons.data()),
              0u);
    EXPECT_EQ(out, std::vector<std::int32_t>(texts.size(), 170640));
    EXPECT_EQ(reasons, std::vector<std::uint8_t>(texts.size(), TEMPRIX_STRICT_OK));
    const std::vector<std::int32_t> days(100, 150186);
    // Sized for the longest text a format can print; these take 8 characters each, so 800 bytes
    // are used.
    std::vector<char> data(days.size() * (TEMPRIX_DATE_TEXT_MAX - 1));
    std::vector<std::int32_t> offsets(days.size() + 1);
    ASSERT_EQ(temprix_todate_column_with(&copy, days.data(), days.size(), data.data(),
                                         offsets.data()),
              800u);
    // The last of the 100 texts starts at 99 * 8 = 792. No NUL follows it, so its length is given.
    EXPECT_EQ(std::string(data.data() + 792, 8), "25.12.93");
  }
  // The shared settings are still the ones set above.
  EXPECT_EQ(TOJUL("1993-12-25"), 150186);
  // SETBASEYEAR takes a century, and 18 starts the window at 18 * 100.
  EXPECT_EQ(temprix_year_window(), 1800);
  TODATE(buffer, 150186);
  EXPECT_STREQ(buffer, "1993-12-25");
}

// ---- The shared tables through temprix_format_current -------------------

TEST_F(FormatValue, SharedTablesThroughTheCurrentFormat) {
  // Each row first sets the shared state, then takes it as a value. temprix_format_current has to
  // come after both setters, or the format would hold the previous row's settings.
  for (const temprix_cases::ToJulCase &c : temprix_cases::kToJul) {
    apply(c.settings);
    SETBASEYEAR(c.century);
    temprix_format f;
    temprix_format_current(&f);
    EXPECT_EQ(temprix_tojul_with(&f, c.text), c.expected) << c.what;
  }
  // The loop above leaves the century of its last row behind, and the next two tables are run
  // without setting one.
  SETBASEYEAR(19);
  for (const temprix_cases::ToDateCase &c : temprix_cases::kToDate) {
    apply(c.settings);
    temprix_format f;
    temprix_format_current(&f);
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    EXPECT_EQ(temprix_todate_with(&f, buffer, c.day_number), c.length) << c.what;
    EXPECT_STREQ(buffer, c.expected) << c.what;
  }
  for (const temprix_cases::LastDayCase &c : temprix_cases::kLastDay) {
    apply(c.settings);
    temprix_format f;
    temprix_format_current(&f);
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    // The function rewrites its text in place, so the row's constant is copied to a writable
    // buffer that also has room for a longer result.
    std::strcpy(buffer, c.text);
    EXPECT_EQ(temprix_lastdayofmonth_with(&f, buffer), c.expected) << c.what;
    EXPECT_STREQ(buffer, c.rewritten) << c.what;
  }
  // These rows set the window by its first year, which need not be the start of a century, as
  // SETBASEYEAR's would be.
  for (const temprix_cases::WindowToJulCase &c : temprix_cases::kWindowToJul) {
    apply(c.settings);
    ASSERT_EQ(temprix_set_year_window(c.first_year), 0) << c.what;
    temprix_format f;
    temprix_format_current(&f);
    EXPECT_EQ(temprix_tojul_with(&f, c.text), c.expected) << c.what;
    // Every row's text has the strict form of its settings.
    int reason = -1;
    EXPECT_EQ(temprix_tojul_strict_with(&f, c.text, &reason), c.expected) << c.what;
    // A row that expects 0 has the right shape but names no real day, so the reason is NOT_A_DATE
    // and not MALFORMED.
    EXPECT_EQ(reason, c.expected != 0 ? TEMPRIX_STRICT_OK : TEMPRIX_STRICT_NOT_A_DATE) << c.what;
  }
  // Set once for the whole table: its rows vary the window and not the profile.
  apply(temprix_cases::kDefaults);
  for (const temprix_cases::WindowLastDayCase &c : temprix_cases::kWindowLastDay) {
    ASSERT_EQ(temprix_set_year_window(c.first_year), 0) << c.what;
    temprix_format f;
    temprix_format_current(&f);
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(temprix_lastdayofmonth_with(&f, buffer), c.expected) << c.what;
    EXPECT_STREQ(buffer, c.rewritten) << c.what;
  }
}

// ---- Random formats, both ways -------------------------------------------

struct RandomFormat {
  std::string pattern;
  char separator;
  bool separator_given;  // passed to temprix_format_init, else NULL
  // Lies in 1500 to 9900; a multiple of 100 when as_century is set, because share divides it by
  // 100.
  std::int16_t first_year;
  bool as_century;  // the shared window set by SETBASEYEAR, else temprix_set_year_window
};

// Draws formats, texts and day numbers from one seeded generator. Each draw moves its state, so
// adding or reordering a pick changes everything drawn after it. Standard libraries may also map
// the same seed to different picks, which is why failure messages spell out the format and the
// text.
class Maker {
 public:
  explicit Maker(unsigned seed) : rng_(seed) {}

  // Both ends are included, and low must not exceed high.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  RandomFormat format() {
    // The three field orders the reader takes; another one would be refused by temprix_format_init
    // and stop the test.
    static constexpr const char *kOrders[] = {"Mdy", "dMy", "yMd"};
    static constexpr char kSeparators[] = "/-. ,:%'_";
    const char *order = kOrders[pick(0, 2)];
    RandomFormat f;
    // sizeof counts the NUL and pick includes its upper end, hence the minus 2: 9 separators give
    // sizeof 10 and a last index of 8.
    f.separator = kSeparators[pick(0, static_cast<int>(sizeof kSeparators) - 2)];
    for (int k = 0; k < 3; ++k) {
      const char letter = order[k];
      // Two or four letters for the year, one or two for the month and day: the widths that init
      // accepts.
      const int width = letter == 'y' ? 2 * pick(1, 2) : pick(1, 2);
      if (k > 0) f.pattern += f.separator;
      f.pattern.append(static_cast<std::size_t>(width), letter);
    }
    f.separator_given = pick(0, 1) == 0;
    f.as_century = pick(0, 3) == 0;
    // Centuries 15 to 99 give 1500 to 9900, the same range as the free choice of a first year.
    f.first_year = static_cast<std::int16_t>(f.as_century ? 100 * pick(15, 99) : pick(1500, 9900));
    return f;
  }

  // Texts under a format: printed dates (the format's own, and with the
  // other widths of year), near misses, other separators, garbage.
  std::vector<std::string> texts(const temprix_format &f, char separator) {
    std::vector<std::string> out;
    for (int i = 0; i < 400; ++i) {
      char buffer[TEMPRIX_DATE_TEXT_MAX];
      // Kinds 0 to 5 alter or replace the printed date; 6 to 9 leave it alone, so about four texts
      // in ten are the format's own output.
      const int kind = pick(0, 9);
      // One day in four comes from the whole range and two past each end; the others stay below
      // about the year 2130, where dates are common.
      const std::int32_t day = pick(0, 3) == 0 ? pick(-2, TEMPRIX_LAST_DAY + 2) : pick(0, 200000);
      temprix_todate_with(&f, buffer, day);
      std::string t = buffer;
      // A day outside the range prints as the empty text, and pick(0, -1) would be an invalid
      // range.
      if (kind == 0 && !t.empty()) {
        t[static_cast<std::size_t>(pick(0, static_cast<int>(t.size()) - 1))] =
            static_cast<char>(pick(32, 126));
      } else if (kind == 1 && !t.empty()) {
        t.erase(static_cast<std::size_t>(pick(0, static_cast<int>(t.size()) - 1)), 1);
      } else if (kind == 2) {
        // The right separators around numbers that may be too large: day or month up to 39 and 19,
        // and years of up to five digits, beyond what 16 bits hold.
        t = std::to_string(pick(0, 39)) + separator + std::to_string(pick(0, 19)) + separator +
            std::to_string(pick(0, 99999));
      } else if (kind == 3) {
        // The two separators are drawn apart, so they usually differ, and one may even be a digit
        // that joins its neighbours into a longer number.
        t = std::to_string(pick(0, 9999)) + static_cast<char>(pick(32, 126)) +
            std::to_string(pick(0, 31)) + static_cast<char>(pick(32, 126)) +
            std::to_string(pick(0, 99));
      } else if (kind == 4) {
        t.clear();
        // Starts at 1 because the texts are passed on as C strings, which a NUL would cut short.
        for (int n = pick(0, 20); n > 0; --n) t += static_cast<char>(pick(1, 255));
      } else if (kind == 5) {
        t += static_cast<char>(pick(32, 126));
      }
      out.push_back(t);
    }
    return out;
  }

 private:
  std::mt19937 rng_;
};

// Makes the shared settings the format's: the profile keys, INITDATE, the
// window.
void share(const RandomFormat &r) {
  const char separator[2] = {r.separator, '\0'};
  // The separator goes into the profile even when the format was left to find it in its pattern;
  // both ways must lead to the same format.
  apply({r.pattern.c_str(), separator});
  if (r.as_century) {
    // ASSERT macros return from the function they stand in, so share has to return void. 15 is the
    // lowest century the maker picks.
    ASSERT_GE(SETBASEYEAR(static_cast<std::int16_t>(r.first_year / 100)), 15);
  } else {
    ASSERT_EQ(temprix_set_year_window(r.first_year), 0);
  }
}

std::string describe(const RandomFormat &r) {
  return "pattern \"" + r.pattern + "\", separator '" + r.separator + "'" +
         (r.separator_given ? " given" : " the pattern's") + ", window " +
         std::to_string(r.first_year) + (r.as_century ? " by SETBASEYEAR" : "");
}

TEST_F(FormatValue, RandomFormatsBothWaysAtEveryLevel) {
  // A fixed seed, so that a failing round comes back on the next run.
  Maker maker(19930125);
  for (int round = 0; round < 48; ++round) {
    const RandomFormat r = maker.format();
    const std::string context = describe(r);
    const char separator[2] = {r.separator, '\0'};
    temprix_format f;
    // Built from the pattern alone, before share touches the profile, so agreement later cannot
    // come from the shared settings.
    ASSERT_EQ(temprix_format_init(&f, r.pattern.c_str(), r.separator_given ? separator : nullptr,
                                  r.first_year),
              0)
        << context;
    share(r);
    // The format and the shared settings, taken as a value, are one.
    temprix_format current;
    // Must follow share, whose settings it captures.
    temprix_format_current(&current);

    const std::vector<std::string> texts = maker.texts(f, r.separator);
    for (const std::string &t : texts) {
      const char *text = t.c_str();
      ASSERT_EQ(temprix_tojul_with(&f, text), TOJUL(text)) << context << ", \"" << t << "\"";
      ASSERT_EQ(temprix_tojul_with(&current, text), TOJUL(text)) << context << ", \"" << t << "\"";
      // Different start values: if neither call stored a reason, the comparison below would still
      // fail.
      int want_reason = -1, got_reason = -2;
      const std::int32_t want = temprix_tojul_strict_reason(text, &want_reason);
      ASSERT_EQ(temprix_tojul_strict_with(&f, text, &got_reason), want) << context << ", " << t;
      ASSERT_EQ(got_reason, want_reason) << context << ", \"" << t << "\"";
      // Zeroed and filled to one short of their size, so strncpy leaves a NUL at the end whatever
      // the length of the text.
      char want_text[TEMPRIX_DATE_TEXT_MAX + 40] = {}, got_text[TEMPRIX_DATE_TEXT_MAX + 40] = {};
      std::strncpy(want_text, text, TEMPRIX_DATE_TEXT_MAX + 39);
      std::strncpy(got_text, text, TEMPRIX_DATE_TEXT_MAX + 39);
      ASSERT_EQ(temprix_lastdayofmonth_with(&f, got_text), LASTDAYOFMONTH(want_text))
          << context << ", \"" << t << "\"";
      ASSERT_STREQ(got_text, want_text) << context;
    }
    std::vector<std::int32_t> days;
    for (int i = 0; i < 300; ++i)
      days.push_back(maker.pick(0, 7) == 0 ? maker.pick(-3, TEMPRIX_LAST_DAY + 3)
                                           : maker.pick(0, 160000));
    // The random draws may miss the edges, so zero, a negative number and the last day are added
    // by hand.
    days.push_back(0), days.push_back(-1), days.push_back(TEMPRIX_LAST_DAY);
    for (std::int32_t day : days) {
      char want[TEMPRIX_DATE_TEXT_MAX], got[TEMPRIX_DATE_TEXT_MAX];
      ASSERT_EQ(temprix_todate_with(&f, got, day), TODATE(want, day)) << context << ", " << day;
      ASSERT_STREQ(got, want) << context << ", day " << day;
    }

    // The columns, at every level, in every layout, against the scalar
    // functions under the shared settings.
    const std::size_t width = static_cast<std::size_t>(maker.pick(6, 14));
    const temprix_test::ColumnLayouts layouts(texts, width);
    // Computed once, before the loop, because each level is held to the same results.
    const temprix_test::ScalarResults want(layouts);
    const std::size_t count = days.size();
    for (Level level : available_levels()) {
      ASSERT_TRUE(columns::force_level(level));
      const std::string at = context + ", level " + columns::kLevelNames[static_cast<int>(level)];
      const temprix_test::Mismatch m = temprix_test::compare_readers(layouts, want, &f);
      EXPECT_FALSE(m.found) << at << ", width " << width << ": " << m.function << "[" << m.index
                            << "] on \"" << m.text << "\" gave " << m.got << ", the scalar "
                            << m.want;
      std::vector<char> shared(count * (TEMPRIX_DATE_TEXT_MAX - 1)), with(shared.size());
      // Filled with -7 and -9, so an offset that neither call wrote makes the vectors differ.
      std::vector<std::int32_t> shared_offsets(count + 1, -7), with_offsets(count + 1, -9);
      const std::size_t shared_bytes =
          temprix_todate_column(days.data(), count, shared.data(), shared_offsets.data());
      // Has to stop the test on a difference, since the comparison of the data below uses this
      // length for both buffers.
      ASSERT_EQ(temprix_todate_column_with(&f, days.data(), count, with.data(), with_offsets.data()),
                shared_bytes)
          << at;
      EXPECT_EQ(with_offsets, shared_offsets) << at;
      // Bytes past the total are not part of the output and are left out.
      EXPECT_EQ(std::string(with.data(), shared_bytes), std::string(shared.data(), shared_bytes))
          << at;
    }
  }
}

// The common column shapes in long runs, so that the vector kernels, not
// the scalar reader, decide them: every order and width with its own
// separator, through the _with forms, against the shared settings.
TEST_F(FormatValue, LongRunsOfPrintedDatesAtEveryLevel) {
  Maker maker(20491225);
  for (int round = 0; round < 24; ++round) {
    const RandomFormat r = maker.format();
    const std::string context = describe(r);
    const char separator[2] = {r.separator, '\0'};
    temprix_format f;
    // The separator is passed each time here; the test above covers leaving it to the pattern.
    ASSERT_EQ(temprix_format_init(&f, r.pattern.c_str(), separator, r.first_year), 0) << context;
    share(r);
    std::vector<std::string> texts;
    std::size_t widest = 0;
    for (int i = 0; i < 3000; ++i) {
      char buffer[TEMPRIX_DATE_TEXT_MAX];
      // Starting at day 1 keeps empty texts out of the run.
      temprix_todate_with(&f, buffer, maker.pick(1, 3074323));  // up to 9999
      texts.emplace_back(buffer);
      // The longest text sets the fixed width, so none is longer than its cell; one-letter months
      // and days still leave shorter ones.
      widest = std::max(widest, texts.back().size());
    }
    const temprix_test::ColumnLayouts layouts(texts, widest);
    // The day numbers drawn above cannot serve as the expected results. A two-digit year reads
    // back inside the window: 29 February 2000 prints its year as 00, which a window from 1850
    // reads as 1900, not a leap year, so the text names no date.
    const temprix_test::ScalarResults want(layouts);
    for (Level level : available_levels()) {
      ASSERT_TRUE(columns::force_level(level));
      const temprix_test::Mismatch m = temprix_test::compare_readers(layouts, want, &f);
      EXPECT_FALSE(m.found) << context << ", level "
                            << columns::kLevelNames[static_cast<int>(level)] << ": " << m.function
                            << "[" << m.index << "] on \"" << m.text << "\" gave " << m.got
                            << ", the scalar " << m.want;
    }
  }
}

}  // namespace
