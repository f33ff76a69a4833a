// Building the format state from the profile (INITDATE) and the lazy first
// load.  Reads the published state through the library's internal view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datetext/datetext.h"
#include "support/profile_fixture.h"

namespace {

using temprix_test::apply;

// The pattern's first character names the order: 'M', 'd', any other.
constexpr temprix::FieldOrder kMdy = temprix::FieldOrder::month_day_year;
constexpr temprix::FieldOrder kDmy = temprix::FieldOrder::day_month_year;
constexpr temprix::FieldOrder kYmd = temprix::FieldOrder::year_month_day;

struct FormatCase {
  const char *pattern;    // NULL: key absent
  const char *separator;  // NULL: key absent
  temprix::FieldOrder order;  // what the pattern's first character names
  const char *output_format;
  int16_t year_digits;
};

constexpr FormatCase kFormats[] = {
    {nullptr, nullptr, kMdy, "%02d/%02d/%02d", 2},
    {"M/d/yy", "/", kMdy, "%d/%d/%02d", 2},
    {"MM/dd/yyyy", "/", kMdy, "%02d/%02d/%4d", 4},
    {"dd.MM.yyyy", ".", kDmy, "%02d.%02d.%4d", 4},
    {"yy-MM-dd", "-", kYmd, "%02d-%02d-%02d", 2},
    {"MMM/dd/yy", "/", kMdy, "%4d/%02d/%02d", 4},
    {"dd.MM.yy", "/", kDmy, "%4d", 4},
    {"M/d/yy", "", kMdy, "%4d", 4},
    {"", "/", kYmd, "", 2},
    {"yyyy-MM-dd", "-", kYmd, "%4d-%02d-%02d", 4},
    {"MM/dd/yy/", "/", kMdy, "%02d/%02d/%02d/", 2},
    {"/MM/dd/yy", "/", kYmd, "%4d/%02d/%02d/%02d", 4},
    {"MM-dd-yy", "-/", kMdy, "%02d-%02d-%02d", 2},
    {"mm/dd/yy", "/", kYmd, "%02d/%02d/%02d", 2},
    {"MM/dd/yy/MM", "/", kMdy, "%02d/%02d/%02d/%02d", 2},
    // Formats that would outgrow their 19 characters keep the pieces that
    // fit whole; the year digits still follow every field of the pattern.
    {"MM/dd/yy//M", "/", kMdy, "%02d/%02d/%02d/%4d/", 4},
    {"MM//dd//yy", "/", kMdy, "%02d/%4d/%02d/%4d/", 4},
    {"///////////", "/", kYmd, "%4d/%4d/%4d/%4d/%4d", 4},
    {"M/d/y/M/d//", "/", kMdy, "%d/%d/%d/%d/%d/%4d/", 4},
    {"MM/dd/yyyyyyy", "/", kMdy, "%02d/%02d/%4d", 4},  // pattern cut to 11
};

class FormatSettings : public temprix_test::LibraryState {};

TEST_F(FormatSettings, BuiltFromTheProfile) {
  for (const auto &c : kFormats) {
    apply({c.pattern, c.separator});
    const temprix::FormatState s = temprix::format_state_snapshot();
    const std::string row = std::string("pattern ") + (c.pattern ? c.pattern : "(absent)") +
                            ", separator " + (c.separator ? c.separator : "(absent)");
    EXPECT_EQ(s.order, c.order) << row;
    EXPECT_STREQ(s.output_format, c.output_format) << row;
    EXPECT_EQ(s.year_digits, c.year_digits) << row;
  }
}

TEST_F(FormatSettings, DefaultsAfterTheFirstTextOperation) {
  const temprix::FormatState s = temprix::format_state_for_use();
  EXPECT_TRUE(temprix::format_state_loaded());
  EXPECT_EQ(s.order, kMdy);
  EXPECT_STREQ(s.output_format, "%02d/%02d/%02d");
  EXPECT_EQ(s.year_digits, 2);
  EXPECT_STREQ(s.separator, "/");
  EXPECT_STREQ(s.pattern, "MM/dd/yy");
}

TEST_F(FormatSettings, KeysMatchWithoutRegardToCase) {
  temprix_profile_set("INTL", "SSHORTDATE", "dd.MM.yyyy");
  temprix_profile_set("Intl", "sdate", ".");
  INITDATE();
  EXPECT_STREQ(temprix::format_state_snapshot().output_format, "%02d.%02d.%4d");
}

TEST_F(FormatSettings, AnEmptyValueIsPresent) {
  temprix_profile_set("intl", "sDate", "");
  INITDATE();
  EXPECT_STREQ(temprix::format_state_snapshot().output_format, "%4d");
  temprix_profile_set("intl", "sDate", nullptr);  // removed: the default again
  INITDATE();
  EXPECT_STREQ(temprix::format_state_snapshot().output_format, "%02d/%02d/%02d");
}

// The builder's own contract, without the profile read that cuts its
// inputs first: only the first 11 pattern characters and the first
// separator character count, so a longer input builds exactly the state of
// its cut form, field for field.
TEST(FormatBuilder, UsesOnlyTheCutInputs) {
  const struct {
    const char *pattern, *separator;
  } rows[] = {
      {"MM/dd/yyyyyyy", "/"}, {"MM/dd/yy/M/d", "/"}, {"dd.MM.yyyy.MM.dd", "."},
      {"M-d-yy-", "-/"},      {"yyyy-MM-dd--", "--"}, {"MM/dd/yy", "/x"},
      {"123456789012", ""},
  };
  for (const auto &row : rows) {
    const std::string pattern = std::string(row.pattern).substr(0, 11);
    const std::string separator = std::string(row.separator).substr(0, 1);
    const temprix::FormatState long_input = temprix::build_format_state(row.pattern, row.separator);
    const temprix::FormatState cut_input =
        temprix::build_format_state(pattern.c_str(), separator.c_str());
    EXPECT_EQ(std::string(long_input.pattern), pattern) << row.pattern;
    EXPECT_EQ(std::string(long_input.separator), separator) << row.pattern;
    // Field by field: the byte between the order letter and the year
    // digits is padding, whose value a copy need not keep.
    EXPECT_EQ(std::memcmp(long_input.output_format, cut_input.output_format,
                          sizeof long_input.output_format), 0) << row.pattern;
    EXPECT_EQ(long_input.order, cut_input.order) << row.pattern;
    EXPECT_EQ(long_input.year_digits, cut_input.year_digits) << row.pattern;
    EXPECT_EQ(std::memcmp(long_input.separator, cut_input.separator,
                          sizeof long_input.separator), 0) << row.pattern;
    EXPECT_EQ(std::memcmp(long_input.pattern, cut_input.pattern, sizeof long_input.pattern), 0)
        << row.pattern;
  }
}

}  // namespace
