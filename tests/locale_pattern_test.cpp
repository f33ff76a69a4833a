// The mapping from a locale's D_FMT text to short-date settings, on the
// formats glibc's locales really have (read from the installed locales)
// and on a few made-up ones that probe a rule.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/linux/locale_pattern.h"

namespace {

using temprix::platform::short_date_from_d_fmt;
using temprix::platform::ShortDateSettings;

// A null pattern marks a format that must be refused; the test then ignores the separator, so such
// rows leave both null.
struct MappingCase {
  const char *what;  // the locales that have this format, or the rule shown
  const char *d_fmt;
  const char *pattern;    // NULL: does not map
  const char *separator;
};

// A format maps when it has day, month and year once each, in any order, joined by the same
// single-byte separator, which is not a letter, digit or percent sign. Padded conversions give two
// letters, %e and the '-' flag give one, and the year gives yy or yyyy. So "%-d.%-m.%Y" becomes
// d.M.yyyy with "." as separator. %F and %D count only when they are the whole text.
constexpr MappingCase kMappings[] = {
    // Formats that map.
    {"C, POSIX", "%m/%d/%y", "MM/dd/yy", "/"},
    {"en_US", "%m/%d/%Y", "MM/dd/yyyy", "/"},
    {"en_GB, es_ES, he_IL", "%d/%m/%y", "dd/MM/yy", "/"},
    {"fr_FR, it_IT, pt_BR", "%d/%m/%Y", "dd/MM/yyyy", "/"},
    {"de_DE, ru_RU, pl_PL", "%d.%m.%Y", "dd.MM.yyyy", "."},
    {"cs_CZ", "%-d.%-m.%Y", "d.M.yyyy", "."},
    {"sq_AL", "%-d.%-m.%y", "d.M.yy", "."},
    {"sv_SE, hu_HU, lt_LT, en_CA", "%Y-%m-%d", "yyyy-MM-dd", "-"},
    {"nl_NL", "%d-%m-%y", "dd-MM-yy", "-"},
    {"da_DK, tr_TR", "%d-%m-%Y", "dd-MM-yyyy", "-"},
    {"bg_BG", "%e.%m.%Y", "d.MM.yyyy", "."},
    {"as_IN", "%e-%m-%Y", "d-MM-yyyy", "-"},
    {"ca_ES", "%-d/%-m/%y", "d/M/yy", "/"},
    {"brx_IN", "%-m/%-d/%y", "M/d/yy", "/"},
    {"ne_NP", "%y/%-m/%-d", "yy/M/d", "/"},
    {"sa_IN", "%-d-%m-%y", "d-MM-yy", "-"},
    {"ce_RU: year, day, month", "%Y.%d.%m", "yyyy.dd.MM", "."},
    {"mn_MN", "%Y.%m.%d", "yyyy.MM.dd", "."},
    {"ak_GH", "%Y/%m/%d", "yyyy/MM/dd", "/"},
    {"nan_TW@latin", "%F", "yyyy-MM-dd", "-"},
    {"%D on its own", "%D", "MM/dd/yy", "/"},
    {"a space between the fields", "%d %m %Y", "dd MM yyyy", " "},

    // Formats that do not map.
    {"ja_JP, zh_CN: multi-byte text", "%Y年%m月%d日", nullptr, nullptr},
    {"ko_KR: multi-byte text and spaces", "%Y년 %m월 %d일", nullptr, nullptr},
    {"nb_NO: a month name", "%d. %b %Y", nullptr, nullptr},
    {"en_IE-like: a month name", "%d %b, %Y", nullptr, nullptr},
    {"a weekday name", "%A %d %b %Y", nullptr, nullptr},
    {"eu_ES: names and words", "%a, %Y.eko %bren %da", nullptr, nullptr},
    {"sl_SI: two characters between fields", "%d. %m. %Y", nullptr, nullptr},
    {"fo_FO: two different separators", "%d/%m-%Y", nullptr, nullptr},
    {"sr_RS, lv_LV: a separator after the last field", "%d.%m.%Y.", nullptr, nullptr},
    {"th_TH: an era year", "%d/%m/%Ey", nullptr, nullptr},
    {"fa_IR: alternative digits", "%Oy/%Om/%Od", nullptr, nullptr},
    {"fields with no separator", "%Y%m%d", nullptr, nullptr},
    {"text before the first field", "x%d.%m.%Y", nullptr, nullptr},
    {"a letter as separator", "%dx%mx%Y", nullptr, nullptr},
    {"a digit as separator", "%d1%m1%Y", nullptr, nullptr},
    {"a literal percent", "%d%%%m%%%Y", nullptr, nullptr},
    {"'%' is never a separator (here \"%%\" makes the letters literal)", "%d%%m%%Y", nullptr,
     nullptr},
    {"the day twice", "%d/%d/%Y", nullptr, nullptr},
    {"two fields only", "%d/%m", nullptr, nullptr},
    {"four fields", "%d/%m/%Y/%y", nullptr, nullptr},
    {"%D with more text", "%D.", nullptr, nullptr},
    {"a flag other than -", "%_d/%m/%Y", nullptr, nullptr},
    {"%-y", "%-y/%m/%d", nullptr, nullptr},
    {"a conversion cut short", "%d/%m/%", nullptr, nullptr},
    {"the empty format", "", nullptr, nullptr},
};

TEST(LocalePattern, MapsRealFormats) {
  for (const MappingCase &c : kMappings) {
    ShortDateSettings out;
    // These marker values are written again for each row, so a mapped row cannot pass on what the
    // row before left behind. They also expose a refusal that stores part of its work: "%d/%m/%"
    // breaks off after two good fields, and "%d/%m/%Y/%y" goes wrong only at the fourth.
    std::strcpy(out.pattern, "untouched");
    std::strcpy(out.separator, "u");
    const bool mapped = short_date_from_d_fmt(c.d_fmt, out);
    // The null pattern picks the branch: a refusal must return false and keep both markers, while
    // a mapping must return true and replace both.
    if (c.pattern == nullptr) {
      EXPECT_FALSE(mapped) << c.what << ": \"" << c.d_fmt << "\"";
      EXPECT_STREQ(out.pattern, "untouched") << c.what << ": a refusal changes nothing";
      EXPECT_STREQ(out.separator, "u") << c.what;
    } else {
      EXPECT_TRUE(mapped) << c.what << ": \"" << c.d_fmt << "\"";
      EXPECT_STREQ(out.pattern, c.pattern) << c.what;
      EXPECT_STREQ(out.separator, c.separator) << c.what;
    }
  }
}

TEST(LocalePattern, NullIsNotAFormat) {
  ShortDateSettings out;
  // Null gets the same false as a format that does not map, so a caller can pass on a missing
  // format text and needs to check only the result.
  EXPECT_FALSE(short_date_from_d_fmt(nullptr, out));
}

}  // namespace
