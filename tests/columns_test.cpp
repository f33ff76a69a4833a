// The column functions against their scalar functions: each element of
// every layout must be what TOJUL, temprix_tojul_strict(_reason), TODATE,
// _TOJULIAN or _FROMJULIAN gives for it, at every vector level this
// machine runs, on the shared TOJUL table, on random mixes of dates, near
// misses and garbage, and on exhaustive sweeps of the calendar.  Also the
// bounds rules of the column layout and the strict reasons.
#include "columns/columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/column_layouts.h"
#include "support/profile_fixture.h"

namespace {

using temprix::columns::Level;
using temprix_test::apply;
using temprix_test::ColumnLayouts;
using temprix_test::compare_readers;
using temprix_test::describe;
namespace columns = temprix::columns;

// The levels this build and processor run; the portable one always.
std::vector<Level> available_levels() {
  std::vector<Level> levels;
  for (int i = 0; i < columns::kLevelCount; ++i)
    if (columns::level_available(static_cast<Level>(i))) levels.push_back(static_cast<Level>(i));
  return levels;
}

class Columns : public temprix_test::LibraryState {
 protected:
  void TearDown() override {
    columns::force_level(available_levels().back());
    LibraryState::TearDown();
  }
};

// A text as a failure shows it: long ones by their start and length.
std::string shown(const std::string &text) {
  if (text.size() <= 48) return "\"" + text + "\"";
  return "\"" + text.substr(0, 24) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// Runs the comparison at every level; a failure names the level.
void expect_all_levels_match(const std::vector<std::string> &texts, std::size_t width,
                             const std::string &context) {
  const ColumnLayouts layouts(texts, width);
  const temprix_test::ScalarResults want(layouts);
  for (Level level : available_levels()) {
    ASSERT_TRUE(columns::force_level(level));
    const temprix_test::Mismatch m = compare_readers(layouts, want);
    EXPECT_FALSE(m.found) << context << ", level " << columns::kLevelNames[static_cast<int>(level)]
                          << ", width " << width << ": " << m.function << "[" << m.index
                          << "] on " << shown(m.text) << " gave " << m.got
                          << ", the scalar function " << m.want;
  }
}

// ---- Random texts ---------------------------------------------------------

// A mix of what columns hold: printed dates of every shape, real and
// impossible (day 0 to 39, month 0 to 19, years of 1 to 5 digits), under
// random separators; near misses (one byte changed, dropped or added); and
// garbage of any bytes, the NUL included.
class TextMaker {
 public:
  explicit TextMaker(unsigned seed) : rng_(seed) {}

  std::string date_like() {
    const int a = pick(0, 39), b = pick(0, 19);
    const int year_digits = pick(1, 5);
    int year = pick(0, 99999);
    for (int d = year_digits; d < 5; ++d) year /= 10;
    const char s0 = separator(), s1 = pick(0, 3) == 0 ? separator() : s0;
    std::string t =
        field(a, pick(0, 1) == 0) + s0 + field(b, pick(0, 1) == 0) + s1 + padded(year, year_digits);
    if (pick(0, 7) == 0) t += tail();
    // Some with the order of the fields turned around.
    if (pick(0, 2) == 0) t = padded(year, year_digits) + s0 + field(b, true) + s1 + field(a, true);
    return t;
  }

  std::string near_miss() {
    std::string t = date_like();
    const int how = pick(0, 2);
    const std::size_t at = static_cast<std::size_t>(pick(0, static_cast<int>(t.size())));
    if (how == 0 && at < t.size()) t[at] = any_byte();
    if (how == 1 && at < t.size()) t.erase(at, 1);
    if (how == 2) t.insert(at, 1, any_byte());
    return t;
  }

  std::string garbage() {
    std::string t(static_cast<std::size_t>(pick(0, 45)), '\0');
    for (char &c : t) c = pick(0, 1) ? static_cast<char>('0' + pick(0, 9)) : any_byte();
    return t;
  }

  std::string any() {
    const int kind = pick(0, 9);
    return kind < 6 ? date_like() : kind < 9 ? near_miss() : garbage();
  }

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  char separator() {
    static constexpr char kSeparators[] = {'/', '-', '.', ' ', ',', 'x', '\x7f', '\xb0', '%'};
    return kSeparators[pick(0, sizeof kSeparators - 1)];
  }
  char any_byte() { return static_cast<char>(pick(0, 255)); }
  std::string field(int v, bool two) {
    return two && v < 10 ? "0" + std::to_string(v) : std::to_string(v);
  }
  std::string padded(int v, int digits) {
    std::string t = std::to_string(v);
    while (static_cast<int>(t.size()) < digits) t = "0" + t;
    return t;
  }
  std::string tail() {
    static const char *const kTails[] = {"/", "x", " ", "1", "12", "/1/2", "\t"};
    return kTails[pick(0, 6)];
  }
  std::mt19937 rng_;
};

struct Setting {
  temprix_cases::Settings settings;
  std::int16_t century;
};
// Every order letter, one- and two-digit fields, two- and four-digit
// years, and the three kinds of base year.
constexpr Setting kSettings[] = {
    {temprix_cases::kDefaults, 19}, {{"MM/dd/yyyy", "/"}, 19}, {{"M/d/yy", "/"}, 20},
    {{"dd.MM.yyyy", "."}, 19},      {{"dd.MM.yy", "."}, 15},   {{"yyyy-MM-dd", "-"}, 19},
    {{"yy-MM-dd", "-"}, 99},        {{"MM/dd/yy", ""}, 19},    {{"MM/dd/yy", "-"}, 19},
    {{"mm/dd/yy", "/"}, 19},
};

TEST_F(Columns, SharedTableAtEveryLevel) {
  // The table's rows under their own settings, each row once alone and
  // once in a block of eight with its neighbours.
  for (const auto &row : temprix_cases::kToJul) {
    if (row.text == nullptr) continue;  // the array's NULL entry is tested below
    apply(row.settings);
    SETBASEYEAR(row.century);
    std::vector<std::string> texts(9, row.text);
    texts[3] = "12/25/93";
    expect_all_levels_match({row.text}, 12, row.what);
    expect_all_levels_match(texts, std::string(row.text).size(), row.what);
  }
}

TEST_F(Columns, RandomMixesAtEveryLevel) {
  TextMaker maker(12345);
  for (const Setting &s : kSettings) {
    apply(s.settings);
    SETBASEYEAR(s.century);
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) texts.push_back(maker.any());
    // Fixed widths around the common shapes and past the longest text.
    for (std::size_t width : {6u, 7u, 8u, 10u, 11u, 16u, 48u})
      expect_all_levels_match(texts, width, describe(s.settings));
  }
}

// Lengths 0 to 40 of one text, so that every text ends at each place a
// lane may load, with the buffers ending right at the last text.
TEST_F(Columns, EveryLengthAtTheEndOfTheBuffer) {
  const std::string full = "12/25/1993/and/more/text/after/the/date1";
  for (const Setting &s : kSettings) {
    apply(s.settings);
    SETBASEYEAR(s.century);
    for (std::size_t n = 0; n <= full.size(); ++n) {
      for (std::size_t count : {1u, 7u, 8u, 9u, 16u, 17u}) {
        std::vector<std::string> texts(count, full.substr(0, n));
        expect_all_levels_match(texts, n, describe(s.settings));
      }
    }
  }
}

// ---- Long texts --------------------------------------------------------------

// Under valgrind (scripts/memcheck.sh sets TEMPRIX_TESTS_UNDER_MEMCHECK) the
// sweeps below and the exhaustive ones further down take a sample: memcheck
// looks for memory errors, which a sample shows as well, and the full
// sweeps run natively and under the sanitizers.
bool sampled() { return std::getenv("TEMPRIX_TESTS_UNDER_MEMCHECK") != nullptr; }

// The shared table's long texts, in calls of `count` copies, at every level
// and in every layout (fixed records exactly as wide as the text): each
// element must be the row's day, plain and strict, as the scalar functions
// give for the whole text.
TEST_F(Columns, LongTextsReadWhole) {
  for (const auto &row : temprix_cases::kLongText) {
    apply(row.settings);
    std::string text(row.length, row.filler);
    text.replace(0, std::strlen(row.date), row.date);
    ASSERT_EQ(text.size(), row.length) << row.what;
    ASSERT_EQ(TOJUL(text.c_str()), row.expected) << row.what << ": the table against TOJUL";
    ASSERT_EQ(temprix_tojul_strict(text.c_str()), row.expected_strict) << row.what;
    const ColumnLayouts l(std::vector<std::string>(row.count, text), row.length);
    for (Level level : available_levels()) {
      ASSERT_TRUE(columns::force_level(level));
      const std::string where = std::string(row.what) + ", level " +
                                columns::kLevelNames[static_cast<int>(level)];
      std::vector<std::int32_t> out(row.count, -7), strict(row.count, -7);
      std::vector<std::uint8_t> reasons(row.count, 0xEE);
      const std::vector<std::int32_t> want(row.count, row.expected),
          want_strict(row.count, row.expected_strict);
      temprix_tojul_column(l.column.get(), l.offsets.data(), row.count, out.data());
      EXPECT_EQ(out, want) << where << ": temprix_tojul_column";
      temprix_tojul_strict_column_reason(l.column.get(), l.offsets.data(), row.count,
                                         strict.data(), reasons.data());
      EXPECT_EQ(strict, want_strict) << where << ": temprix_tojul_strict_column_reason";
      const std::uint8_t reason = row.expected_strict != 0 ? TEMPRIX_STRICT_OK
                                                           : TEMPRIX_STRICT_MALFORMED;
      EXPECT_EQ(reasons, std::vector<std::uint8_t>(row.count, reason)) << where;
      temprix_tojul_fixed(l.fixed.get(), row.length, row.count, out.data());
      EXPECT_EQ(out, want) << where << ": temprix_tojul_fixed";
      temprix_tojul_strict_fixed(l.fixed.get(), row.length, row.count, strict.data());
      EXPECT_EQ(strict, want_strict) << where << ": temprix_tojul_strict_fixed";
      temprix_tojul_array(l.pointers.data(), row.count, out.data());
      EXPECT_EQ(out, want) << where << ": temprix_tojul_array";
    }
  }
}

// Every swept length, for dates of each shape the vector paths take (and
// one they leave to the scalar reader) followed by fillers that keep the
// date (spaces, NULs) or break the strict form ('x'), all in one call per
// length.  Around the multiples of 256 and up to 300 bytes each text comes
// in a group of 17, a block of the widest lanes and one over, so that every
// lane and the scalar tail read it; elsewhere in twos, which still puts
// every length in lanes of every level.  Under two settings (month first
// and year first), at every level, in every layout (fixed records exactly
// as wide as the texts), plain and strict with reasons, against the scalar
// functions on the whole texts.
TEST_F(Columns, EveryTextLengthAtEveryLevel) {
  struct Sweep {
    temprix_cases::Settings settings;
    std::vector<const char *> dates;
  };
  const Sweep sweeps[] = {
      {temprix_cases::kDefaults, {"12/25/1993", "12/25/93", "1/5/93", "12/5/1993x"}},
      {{"yyyy-MM-dd", "-"}, {"1993-12-25", "93-12-25"}},
  };
  const char fillers[] = {' ', 'x', '\0'};
  const std::vector<std::size_t> lengths = temprix_test::swept_lengths(sampled());
  std::size_t long_ones = 0;
  for (const Sweep &sweep : sweeps) {
    apply(sweep.settings);
    for (std::size_t length : lengths) {
      const std::size_t past = length % 256;
      const std::size_t copies = length <= 300 || past <= 17 || past == 255 ? 17 : 2;
      std::vector<std::string> texts;
      const auto add = [&](const char *date, char filler) {
        std::string text(length, filler);
        text.replace(0, std::min(length, std::strlen(date)), date);
        texts.insert(texts.end(), copies, text);
      };
      if (length > 20000) {
        // Past 32768 two kinds, to keep a call to a few megabytes: the
        // first date followed by blanks, the second by 'x'.
        add(sweep.dates[0], ' ');
        add(sweep.dates[1], 'x');
      } else {
        for (const char *date : sweep.dates)
          for (char filler : fillers) add(date, filler);
      }
      expect_all_levels_match(texts, length, describe(sweep.settings) + ", texts of " +
                                                 std::to_string(length) + " bytes");
      if (::testing::Test::HasFailure()) return;
      long_ones += length > 256;
    }
  }
  // The sweep's bounds: the first and last lengths, and how many past 256
  // it took.
  EXPECT_EQ(lengths.front(), 0u);
  EXPECT_GE(lengths.back(), sampled() ? 65553u : 131089u);
  EXPECT_GE(long_ones, 2u * (sampled() ? 600u : 4000u));
}

TEST_F(Columns, NullEntriesAndEmptyCalls) {
  for (Level level : available_levels()) {
    ASSERT_TRUE(columns::force_level(level));
    const char *texts[] = {"12/25/93", nullptr, "2/29/2000"};
    std::int32_t out[3] = {-7, -7, -7};
    EXPECT_EQ(temprix_tojul_array(texts, 3, out), 1u);
    EXPECT_EQ(out[0], 150186);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 152443);
    EXPECT_EQ(temprix_tojul_strict_array(texts, 3, out), 1u);
    EXPECT_EQ(out[1], 0);
    // count 0 with NULL pointers everywhere reads and writes nothing.
    EXPECT_EQ(temprix_tojul_array(nullptr, 0, nullptr), 0u);
    EXPECT_EQ(temprix_tojul_column(nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(temprix_tojul_fixed(nullptr, 8, 0, nullptr), 0u);
    EXPECT_EQ(temprix_tojul_strict_array(nullptr, 0, nullptr), 0u);
    EXPECT_EQ(temprix_tojul_strict_column(nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(temprix_tojul_strict_fixed(nullptr, 8, 0, nullptr), 0u);
    EXPECT_EQ(temprix_tojul_strict_column_reason(nullptr, nullptr, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(temprix_todate_column(nullptr, 0, nullptr, nullptr), 0u);
    temprix_tojulian_array(nullptr, nullptr, nullptr, 0, nullptr);
    temprix_fromjulian_array(nullptr, 0, nullptr, nullptr, nullptr);
    // Width 0: every record is the empty text.
    std::int32_t one = -7;
    EXPECT_EQ(temprix_tojul_fixed(nullptr, 0, 1, &one), 1u);
    EXPECT_EQ(one, 0);
  }
}

// Columns of 8-byte texts back to back, which the vector paths read a
// whole stretch at a time as records of 8 when every offset of the stretch
// steps by 8 inside [offsets[0], offsets[count]]: each element against
// TOJUL and the strict reading, with the pattern broken at one place (a
// text of 7 or 9 bytes, an offset out of range; at a random place and at
// the last text), the first text away from the data's start, and counts
// around the lanes and the stretch of 2048.
TEST_F(Columns, EightByteColumnsWholeOrBroken) {
  std::mt19937 rng(8);
  struct Break {
    const char *what;
    int kind;  // 0 none, 1 a 7-byte text, 2 a 9-byte text, 3 an offset past the end
  };
  const Break breaks[] = {
      {"none", 0}, {"a 7-byte text", 1}, {"a 9-byte text", 2}, {"an offset past the end", 3}};
  for (std::size_t count : {16u, 17u, 100u, 2047u, 2048u, 2049u, 4111u}) {
    for (const Break &b : breaks) {
      for (std::int32_t lead : {0, 3}) {
        for (bool at_end : {false, true}) {
          std::string all(static_cast<std::size_t>(lead), 'x');
          std::vector<std::int32_t> offsets{lead};
          const std::size_t at = at_end ? count - 1 : rng() % count;
          for (std::size_t i = 0; i < count; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%02u/%02u/%02u", static_cast<unsigned>(rng() % 14),
                          static_cast<unsigned>(rng() % 33), static_cast<unsigned>(rng() % 100));
            std::string t(text, 8);
            if (i == at && b.kind == 1) t.pop_back();
            if (i == at && b.kind == 2) t += "5";
            all += t;
            offsets.push_back(static_cast<std::int32_t>(all.size()));
          }
          if (b.kind == 3 && at + 1 < count) offsets[at + 1] = offsets[count] + 8;
          const std::unique_ptr<char[]> data(new char[all.size()]);
          std::memcpy(data.get(), all.data(), all.size());
          std::vector<std::int32_t> out(count), strict(count);
          std::vector<std::uint8_t> reasons(count);
          for (Level level : available_levels()) {
            ASSERT_TRUE(columns::force_level(level));
            const std::size_t zeros =
                temprix_tojul_column(data.get(), offsets.data(), count, out.data());
            temprix_tojul_strict_column_reason(data.get(), offsets.data(), count, strict.data(),
                                               reasons.data());
            std::size_t want_zeros = 0, differ = 0;
            for (std::size_t i = 0; i < count && differ < 5; ++i) {
              const std::int32_t start = offsets[i], stop = offsets[i + 1];
              const bool inside = start >= offsets[0] && stop >= start && stop <= offsets[count];
              const std::string text = inside ? all.substr(static_cast<std::size_t>(start),
                                                           static_cast<std::size_t>(stop - start))
                                              : std::string();
              int reason = TEMPRIX_STRICT_MALFORMED;
              const std::int32_t want = inside ? TOJUL(text.c_str()) : 0;
              const std::int32_t want_strict =
                  inside ? temprix_tojul_strict_reason(text.c_str(), &reason) : 0;
              want_zeros += want == 0;
              if (out[i] != want || strict[i] != want_strict || reasons[i] != reason) {
                ++differ;
                ADD_FAILURE() << b.what << ", lead " << lead << ", count " << count << ", level "
                              << columns::kLevelNames[static_cast<int>(level)] << ": element " << i
                              << " \"" << text << "\" gave " << out[i] << "/" << strict[i] << "/"
                              << int{reasons[i]} << ", want " << want << "/" << want_strict << "/"
                              << reason;
              }
            }
            EXPECT_EQ(zeros, want_zeros) << b.what << ", count " << count;
          }
        }
      }
    }
  }
}

// Offsets out of order or out of range give 0 (and "malformed") for the
// elements they touch, and the others read as usual.
TEST_F(Columns, OffsetsOutOfOrderOrRange) {
  // 20 texts of "12/25/93" back to back; the data is exactly 160 bytes.
  std::string all;
  for (int i = 0; i < 20; ++i) all += "12/25/93";
  const std::unique_ptr<char[]> data(new char[all.size()]);
  std::memcpy(data.get(), all.data(), all.size());
  struct Row {
    const char *what;
    std::vector<std::int32_t> offsets;
    std::vector<int> bad;  // elements that must give 0
  };
  auto good = [] {
    std::vector<std::int32_t> o;
    for (int i = 0; i <= 20; ++i) o.push_back(8 * i);
    return o;
  };
  std::vector<Row> rows;
  {
    Row r{"a decreasing offset", good(), {4, 5}};
    r.offsets[5] = 3;  // text 4 ends before it starts; text 5 starts before offsets[0]? no: at 3
    rows.push_back(r);
  }
  {
    Row r{"an offset past the last", good(), {9, 10}};
    r.offsets[10] = 1000;
    rows.push_back(r);
  }
  {
    Row r{"a negative first offset", good(), {}};
    r.offsets[0] = -8;
    for (int i = 0; i < 20; ++i) r.bad.push_back(i);
    rows.push_back(r);
  }
  {
    Row r{"the last offset before the first", good(), {}};
    r.offsets[20] = 0;
    for (int i = 0; i < 20; ++i) r.bad.push_back(i);
    rows.push_back(r);
  }
  {
    Row r{"an offset before the first", good(), {}};
    r.offsets[0] = 16;  // text 0 is 16..8: decreasing; texts 1 starts at 8 < 16
    r.bad = {0, 1};
    rows.push_back(r);
  }
  for (Level level : available_levels()) {
    ASSERT_TRUE(columns::force_level(level));
    for (const Row &row : rows) {
      std::vector<std::int32_t> out(20, -7);
      std::vector<std::uint8_t> reasons(20, 0xEE);
      const std::size_t zeros = temprix_tojul_strict_column_reason(data.get(), row.offsets.data(),
                                                                   20, out.data(), reasons.data());
      std::vector<std::int32_t> plain(20, -7);
      EXPECT_EQ(temprix_tojul_column(data.get(), row.offsets.data(), 20, plain.data()), zeros)
          << row.what;
      EXPECT_EQ(zeros, row.bad.size()) << row.what;
      for (int i = 0; i < 20; ++i) {
        const bool bad = std::find(row.bad.begin(), row.bad.end(), i) != row.bad.end();
        EXPECT_EQ(out[static_cast<std::size_t>(i)], bad ? 0 : 150186)
            << row.what << " [" << i << "]";
        EXPECT_EQ(plain[static_cast<std::size_t>(i)], bad ? 0 : 150186)
            << row.what << " [" << i << "]";
        EXPECT_EQ(reasons[static_cast<std::size_t>(i)],
                  bad ? TEMPRIX_STRICT_MALFORMED : TEMPRIX_STRICT_OK)
            << row.what << " [" << i << "]";
      }
    }
  }
}

// ---- Exhaustive sweeps ------------------------------------------------------

// Under valgrind (sampled(), above) the sweeps take every 41st year (every
// 997th past 9999), one base century and every 5th day number.

// Texts of one format, printed from month, day and year.
struct SweepFormat {
  temprix_cases::Settings settings;
  const char *printf_format;  // the three numbers in the order of the pattern
  bool year_first;
};

std::string print(const SweepFormat &f, int month, int day, int year) {
  char text[32];
  const int a = f.year_first ? year : f.settings.pattern[0] == 'd' ? day : month;
  const int b = f.year_first ? month : f.settings.pattern[0] == 'd' ? month : day;
  const int c = f.year_first ? day : year;
  std::snprintf(text, sizeof text, f.printf_format, a, b, c);
  return text;
}

// Two-digit years: every month 0 to 13, day 0 to 32 and year 00 to 99,
// the whole space of texts of the shape, under four base centuries and
// five windows that do not start a century (the kernels then widen years
// below the window's cut into the next century, whose leap rule may
// differ).
TEST_F(Columns, EveryTwoDigitYearTextAtEveryLevel) {
  const SweepFormat formats[] = {
      {{"MM/dd/yy", "/"}, "%02d/%02d/%02d", false}, {{"M/d/yy", "/"}, "%d/%d/%02d", false},
      {{"dd.MM.yy", "."}, "%02d.%02d.%02d", false}, {{"yy-MM-dd", "-"}, "%02d-%02d-%02d", true},
      {{"MM-dd-yy", "-"}, "%02d-%02d-%02d", false}, {{"d/M/yy", "/"}, "%d/%d/%02d", false},
  };
  for (const SweepFormat &f : formats) {
    std::vector<std::string> texts;
    for (int month = 0; month <= 13; ++month)
      for (int day = 0; day <= 32; ++day)
        for (int year = 0; year <= 99; ++year) texts.push_back(print(f, month, day, year));
    ASSERT_EQ(texts.size(), 14u * 33u * 100u);
    apply(f.settings);
    for (int first_year : {1500, 1900, 2000, 9900, 1550, 1950, 1999, 2001, 9899}) {
      if (sampled() && first_year != 1900 && first_year != 1950) continue;
      ASSERT_EQ(temprix_set_year_window(static_cast<std::int16_t>(first_year)), 0);
      // Records of exactly the text's width (texts of other widths are
      // cut to it), one byte wider, and 16 bytes (padded records).
      for (std::size_t width : {texts.front().size(), texts.front().size() + 1, std::size_t{16}})
        expect_all_levels_match(texts, width,
                                describe(f.settings) + ", window " + std::to_string(first_year));
    }
    temprix_set_year_window(1900);
  }
}

// Runs of printed "dd?dd?yy" and "d?d?yy" dates, which the kernels read a
// run at a time, broken by one text of another shape at every place of a
// block of 16 in turn: the run must stop there, the text go to the general
// lanes or the scalar reader, and the run go on after it.  In 8-byte
// records (the two-digit fields), 16-byte ones and columns.
TEST_F(Columns, PrintedDateRunsBrokenAtEveryPlace) {
  const char *const kBreakers[] = {"1/5/93",     "12/25/9x", "12-25/93", "12/2/993", "",
                                   "12/25/1993", "a2/25/93", "12/25/"};
  for (const Setting &s : kSettings) {
    apply(s.settings);
    SETBASEYEAR(s.century);
    const char order = s.settings.pattern != nullptr ? s.settings.pattern[0] : 'M';
    const char separator = s.settings.separator != nullptr && s.settings.separator[0] != '\0'
                               ? s.settings.separator[0]
                               : '/';
    for (const char *shape : {"%02d%c%02d%c%02d", "%d%c%d%c%02d"}) {
      std::vector<std::string> texts;
      for (int i = 0; i < 16 * 40; ++i) {
        // Days 1 to 31 against months 1 to 12: real dates and days past
        // the month's end.
        const int day = 1 + i % 31, month = 1 + i % 12, year = (i * 7) % 100;
        const int first = order == 'M' ? month : order == 'd' ? day : year;
        const int second = order == 'M' ? day : month;
        const int third = order == 'M' || order == 'd' ? year : day;
        char text[16];
        std::snprintf(text, sizeof text, shape, first, separator, second, separator, third);
        texts.push_back(text);
      }
      // Block k of 16 has its breaker at place k % 16; every eighth block
      // is left whole.
      for (std::size_t block = 0; block < texts.size() / 16; ++block)
        if (block % 8 != 7)
          texts[16 * block + block % 16] = kBreakers[block % std::size(kBreakers)];
      for (std::size_t width : {8u, 16u})
        expect_all_levels_match(texts, width, describe(s.settings) + ", shape " + shape);
    }
  }
}

// Every text of up to 11 characters over '1', '2' and the separator: each
// place of one- and two-digit fields, of three-digit and longer ones, of
// separators doubled or missing, and of the text's end, in the 11
// characters the lanes look at.  The vector paths move narrow fields into
// fixed places by a shuffle chosen from the digits they see, so every
// combination of digit and non-digit at those places is read here, in
// blocks, columns with their texts back to back, and records wider and
// narrower than the text.
TEST_F(Columns, EveryShortTextOfDigitsAndSeparators) {
  const SweepFormat formats[] = {
      {{"M/d/yy", "/"}, nullptr, false},
      {{"d/M/yyyy", "/"}, nullptr, false},
      {{"yy/MM/dd", "/"}, nullptr, true},
  };
  std::vector<std::string> texts{""};
  for (std::size_t from = 0; texts[from].size() < 11; ++from)
    for (char c : {'1', '2', '/'}) texts.push_back(texts[from] + c);
  // 3^0 + ... + 3^11 texts: every length from 0 to 11.
  ASSERT_EQ(texts.size(), 265720u);
  ASSERT_EQ(texts.back(), "///////////");
  for (const SweepFormat &f : formats) {
    apply(f.settings);
    for (int first_year : {1900, 1950}) {
      ASSERT_EQ(temprix_set_year_window(static_cast<std::int16_t>(first_year)), 0);
      for (std::size_t width : {std::size_t{7}, std::size_t{8}, std::size_t{11}, std::size_t{16}})
        expect_all_levels_match(texts, width,
                                describe(f.settings) + ", window " + std::to_string(first_year));
      if (sampled()) break;
    }
    temprix_set_year_window(1900);
  }
}

// Every text of exactly 8 bytes over '1', '2', the separator and the NUL:
// 8-byte records and columns of 8-byte texts back to back are read 8 bytes
// a lane and their fields widened by shifts chosen from the digits seen,
// so here every combination of digit, separator and NUL at each of the 8
// places, the bytes after a NUL included (a record's text ends at its
// first NUL; the bytes after it are never part of it).
TEST_F(Columns, EveryEightByteTextOfDigitsSeparatorsAndNuls) {
  const SweepFormat formats[] = {
      {{"M/d/yy", "/"}, nullptr, false},
      {{"d/M/yyyy", "/"}, nullptr, false},
      {{"yy/MM/dd", "/"}, nullptr, true},
  };
  const char alphabet[] = {'1', '2', '/', '\0'};
  std::vector<std::string> texts;
  for (std::uint32_t n = 0; n < (1u << 16); ++n) {
    std::string t(8, ' ');
    for (int j = 0; j < 8; ++j) t[static_cast<std::size_t>(j)] = alphabet[(n >> (2 * j)) & 3u];
    texts.push_back(t);
  }
  ASSERT_EQ(texts.size(), 65536u);
  ASSERT_EQ(texts.back(), std::string(8, '\0'));
  for (const SweepFormat &f : formats) {
    apply(f.settings);
    for (int first_year : {1900, 1950}) {
      ASSERT_EQ(temprix_set_year_window(static_cast<std::int16_t>(first_year)), 0);
      expect_all_levels_match(texts, 8,
                              describe(f.settings) + ", window " + std::to_string(first_year));
      if (sampled()) break;
    }
    temprix_set_year_window(1900);
  }
}

// Four-digit years: in the first format every real date of 1000 to 9999
// (all that a four-digit field holds), in the others those of 1000 to 1100,
// 1550 to 2150 and 9900 to 9999 and every 13th year between, which keeps
// every place of the fields and every kind of year; each month's day 0 and
// the day after its last, months 0 and 13; then the five-digit years to
// 32767 every 97th year.  In stretches of 500 years, so that no layout
// grows large.
void sweep_four_digit_years(const SweepFormat &f, bool every_year) {
  const bool sample = sampled();
  const auto swept = [every_year, sample](int year) {
    // Zero-padded years below 1000 ("0993" is 1993, "0099" a two-digit 99):
    // both ends of each rule and a sample between.
    if (year < 1000) return year < 3 || (year >= 97 && year <= 101) || year >= 997 || year % 37 == 0;
    if (year > 9999) return year % (sample ? 997 : 97) == 0 || year == 32767;
    if (sample) return year % 41 == 0 || year == 1582 || year == 9999;
    return every_year || year <= 1100 || (year >= 1550 && year <= 2150) || year >= 9900 ||
           year % 13 == 0;
  };
  apply(f.settings);
  std::size_t dates = 0;
  int last_year = 0;
  for (int from = 0; from <= 32767; from += 500) {
    std::vector<std::string> texts;
    for (int year = from; year < from + 500 && year <= 32767; ++year) {
      if (!swept(year)) continue;
      for (int month = 1; month <= 12; ++month) {
        const int length =
            DAYSINMONTH(static_cast<std::int16_t>(month), static_cast<std::int16_t>(year));
        for (int day = 0; day <= length + 1; ++day) texts.push_back(print(f, month, day, year));
        dates += static_cast<std::size_t>(length);
      }
      texts.push_back(print(f, 0, 1, year));
      texts.push_back(print(f, 13, 1, year));
      last_year = year;
    }
    expect_all_levels_match(texts, 12,
                            describe(f.settings) + ", years from " + std::to_string(from));
    if (::testing::Test::HasFailure()) return;
  }
  // The sweep's bounds: the real dates of 1000 to 9999 (or the sampled
  // ones), the sampled years before and after.
  EXPECT_EQ(last_year, 32767);
  EXPECT_GT(dates, (sample ? 200u : every_year ? 9000u : 1200u) * 365u);
}

TEST_F(Columns, EveryFourDigitYearDateMonthFirst) {
  sweep_four_digit_years({{"MM/dd/yyyy", "/"}, "%02d/%02d/%04d", false}, true);
}
TEST_F(Columns, FourDigitYearDatesNarrowFields) {
  sweep_four_digit_years({{"M/d/yyyy", "/"}, "%d/%d/%04d", false}, false);
}
TEST_F(Columns, FourDigitYearDatesDayFirst) {
  sweep_four_digit_years({{"dd.MM.yyyy", "."}, "%02d.%02d.%04d", false}, false);
}
TEST_F(Columns, FourDigitYearDatesYearFirst) {
  sweep_four_digit_years({{"yyyy-MM-dd", "-"}, "%04d-%02d-%02d", true}, false);
}

// The kernels take the common shapes themselves: were they to leave every
// lane to the scalar reader, the comparisons above could not tell.
TEST_F(Columns, KernelsDecideTheCommonShapes) {
  const char *const texts[] = {"12/25/93", "2/30/93",    "1/5/1993", "25.12.93",
                               "9-9-99",   "12/25/1581", "00/00/00", "12/5/93x"};
  for (Level level : available_levels()) {
    if (level == Level::portable) continue;
    ASSERT_TRUE(columns::force_level(level));
    std::vector<std::string> many;
    for (int i = 0; i < 64; ++i) many.push_back(texts[i % 8]);
    const ColumnLayouts l(many, 12);
    // Past the last 16-byte load only the scalar reader may look, so the
    // check stops short of the end.
    std::vector<std::int32_t> out(many.size(), -7);
    const columns::LaneSettings settings{temprix::FieldOrder::month_day_year, 1900, 0, 0, 0};
    const columns::Kernels *kernels = columns::active_kernels();
    ASSERT_NE(kernels, nullptr);
    const columns::Kernels &k = *kernels;
    k.fixed(l.fixed.get(), l.width, many.size(), many.size() * l.width, settings, out.data(),
            nullptr);
    for (std::size_t i = 0; i + 16 < many.size(); ++i)
      EXPECT_EQ(out[i], TOJUL(many[i].c_str()))
          << columns::kLevelNames[static_cast<int>(level)] << " fixed, \"" << many[i] << "\"";
    // ISO dates, in blocks of their own, under the year-first order.
    apply({"yyyy-MM-dd", "-"});
    const std::vector<std::string> iso(64, "1993-12-25");
    const ColumnLayouts li(iso, 10);
    const columns::LaneSettings year_first{temprix::FieldOrder::year_month_day, 1900, 0, 0, 0};
    k.fixed(li.fixed.get(), li.width, iso.size(), iso.size() * li.width, year_first, out.data(),
            nullptr);
    for (std::size_t i = 0; i + 16 < iso.size(); ++i)
      EXPECT_EQ(out[i], 150186) << columns::kLevelNames[static_cast<int>(level)] << " ISO [" << i
                                << "]";
    apply(temprix_cases::kDefaults);
    std::fill(out.begin(), out.end(), -7);
    k.column(l.column.get(), l.offsets.data(), many.size(), 0, l.offsets.back(), settings,
             out.data(), nullptr);
    for (std::size_t i = 0; i + 16 < many.size(); ++i)
      EXPECT_EQ(out[i], TOJUL(many[i].c_str()))
          << columns::kLevelNames[static_cast<int>(level)] << " column, \"" << many[i] << "\"";
  }
}

// The examples in temprix.h and docs/columns.md, as written there.
TEST_F(Columns, TheDocumentedExamples) {
  for (Level level : available_levels()) {
    ASSERT_TRUE(columns::force_level(level));
    SCOPED_TRACE(columns::kLevelNames[static_cast<int>(level)]);
    std::int32_t out[3] = {-7, -7, -7};
    const char data[] = "12/25/932/30/93";
    const std::int32_t offsets[] = {0, 8, 15};
    EXPECT_EQ(temprix_tojul_column(data, offsets, 2, out), 1u);
    EXPECT_EQ(out[0], 150186);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(temprix_tojul_fixed("12/25/9312/26/93", 8, 2, out), 0u);
    EXPECT_EQ(out[0], 150186);
    EXPECT_EQ(out[1], 150187);
    const char *texts[] = {"12/25/93", nullptr};
    EXPECT_EQ(temprix_tojul_array(texts, 2, out), 1u);
    EXPECT_EQ(out[0], 150186);
    EXPECT_EQ(out[1], 0);
    const char strict_data[] = "12/25/9312-25-932/30/93";
    const std::int32_t strict_offsets[] = {0, 8, 16, 23};
    std::uint8_t reasons[3] = {0xEE, 0xEE, 0xEE};
    EXPECT_EQ(temprix_tojul_strict_column_reason(strict_data, strict_offsets, 3, out, reasons), 2u);
    EXPECT_EQ(out[0], 150186);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(reasons[0], TEMPRIX_STRICT_OK);
    EXPECT_EQ(reasons[1], TEMPRIX_STRICT_MALFORMED);
    EXPECT_EQ(reasons[2], TEMPRIX_STRICT_NOT_A_DATE);
    const std::int32_t days[] = {150186, -1, 152384};
    char printed[3 * (TEMPRIX_DATE_TEXT_MAX - 1)];
    std::int32_t printed_offsets[4] = {-7, -7, -7, -7};
    EXPECT_EQ(temprix_todate_column(days, 3, printed, printed_offsets), 16u);
    EXPECT_EQ(std::string(printed, 16), "12/25/9301/01/00");
    EXPECT_EQ(std::vector<std::int32_t>(printed_offsets, printed_offsets + 4),
              (std::vector<std::int32_t>{0, 8, 8, 16}));
    const std::int16_t month[] = {12, 13}, day[] = {25, 1}, year[] = {1993, 1999};
    temprix_tojulian_array(month, day, year, 2, out);
    EXPECT_EQ(out[0], 150186);
    EXPECT_EQ(out[1], 152384);
    const std::int32_t two_days[] = {152384, -1};
    std::int16_t m[2], d[2], y[2];
    temprix_fromjulian_array(two_days, 2, m, d, y);
    EXPECT_EQ(std::vector<std::int16_t>({m[0], d[0], y[0], m[1], d[1], y[1]}),
              (std::vector<std::int16_t>{1, 1, 2000, 0, 0, 0}));
  }
}

// ---- The strict reason ----------------------------------------------------

TEST_F(Columns, StrictReasons) {
  struct Row {
    const char *what;
    temprix_cases::Settings settings;
    const char *text;
    int reason;
    std::int32_t day;
  };
  const Row rows[] = {
      {"a real date", temprix_cases::kDefaults, "12/25/93", TEMPRIX_STRICT_OK, 150186},
      {"another separator", temprix_cases::kDefaults, "12-25-93", TEMPRIX_STRICT_MALFORMED, 0},
      {"text after the date", temprix_cases::kDefaults, "12/25/93x", TEMPRIX_STRICT_MALFORMED, 0},
      {"a null pointer", temprix_cases::kDefaults, nullptr, TEMPRIX_STRICT_MALFORMED, 0},
      {"30 February", temprix_cases::kDefaults, "2/30/93", TEMPRIX_STRICT_NOT_A_DATE, 0},
      {"month 13", temprix_cases::kDefaults, "13/1/99", TEMPRIX_STRICT_NOT_A_DATE, 0},
      {"15 October 1582", temprix_cases::kDefaults, "10/15/1582", TEMPRIX_STRICT_NOT_A_DATE, 0},
      {"a negative year", temprix_cases::kDefaults, "1/1/40000", TEMPRIX_STRICT_NOT_A_DATE, 0},
      {"day first", {"dd.MM.yyyy", "."}, "29.02.2000", TEMPRIX_STRICT_OK, 152443},
      {"day first, a common year", {"dd.MM.yyyy", "."}, "29.02.1900", TEMPRIX_STRICT_NOT_A_DATE, 0},
      {"no separator in the pattern", {"MM/dd/yy", "-"}, "12-25-93", TEMPRIX_STRICT_MALFORMED, 0},
  };
  for (const Row &row : rows) {
    apply(row.settings);
    int reason = -1;
    EXPECT_EQ(temprix_tojul_strict_reason(row.text, &reason), row.day) << row.what;
    EXPECT_EQ(reason, row.reason) << row.what;
    EXPECT_EQ(temprix_tojul_strict_reason(row.text, nullptr), row.day) << row.what;
    EXPECT_EQ(temprix_tojul_strict(row.text), row.day) << row.what;
  }
}

// ---- The other directions -----------------------------------------------

void expect_raw_conversions_match();

// temprix_todate_column, and temprix_todate_column_with under the same
// settings as a value, against TODATE on each day, at every level.  The
// data buffer is exactly the documented count * (TEMPRIX_DATE_TEXT_MAX - 1)
// bytes, so AddressSanitizer sees any write past it.
void expect_todate_column_matches(const std::vector<std::int32_t> &days,
                                  const std::string &context) {
  const std::size_t count = days.size();
  temprix_format current;
  temprix_format_current(&current);
  for (Level level : available_levels()) {
    ASSERT_TRUE(columns::force_level(level));
    for (const bool with : {false, true}) {
      const std::unique_ptr<char[]> data(new char[count * (TEMPRIX_DATE_TEXT_MAX - 1) + 1]);
      std::vector<std::int32_t> offsets(count + 1, -7);
      const std::size_t bytes =
          with
              ? temprix_todate_column_with(&current, days.data(), count, data.get(), offsets.data())
              : temprix_todate_column(days.data(), count, data.get(), offsets.data());
      ASSERT_EQ(offsets[0], 0);
      ASSERT_EQ(static_cast<std::size_t>(offsets[count]), bytes);
      std::size_t differ = 0;
      for (std::size_t i = 0; i < count && differ < 5; ++i) {
        char want[TEMPRIX_DATE_TEXT_MAX];
        const int length = TODATE(want, days[i]);
        ASSERT_LE(offsets[i], offsets[i + 1]);
        const std::string got(data.get() + offsets[i],
                              static_cast<std::size_t>(offsets[i + 1] - offsets[i]));
        if (got != std::string(want, static_cast<std::size_t>(length))) {
          ++differ;
          ADD_FAILURE() << context << ", level " << columns::kLevelNames[static_cast<int>(level)]
                        << (with ? ", _with" : "") << ": day " << days[i] << " (element " << i
                        << ") gave \"" << got << "\", TODATE \"" << want << "\"";
        }
      }
    }
  }
}

// Every order letter with two- and four-digit years (the 8- and 10-byte
// layouts the column printer writes itself), a separator the printer could
// take for a conversion, and formats it prints the general way.
constexpr temprix_cases::Settings kPrintSettings[] = {
    temprix_cases::kDefaults, {"dd.MM.yy", "."},   {"yy-MM-dd", "-"}, {"MM/dd/yyyy", "/"},
    {"dd.MM.yyyy", "."},      {"yyyy-MM-dd", "-"}, {"M/d/yy", "/"},   {"MM%dd%yy", "%"},
    {"d/M/yyyy", "/"},        {"yyyy/M/d", "/"},   {"MM dd yy", " "}};

TEST_F(Columns, TodateColumnIsTodateOnEveryDay) {
  // Every day number of 1582 to 2350, every 101st after it (years past
  // 9999 included), the last, and the out-of-range ones around both ends;
  // under valgrind every 7th and every 707th.
  std::vector<std::int32_t> days = {
      -2147483647 - 1,      -2,        -1, TEMPRIX_LAST_DAY, TEMPRIX_LAST_DAY + 1,
      TEMPRIX_LAST_DAY + 2, 2147483647};
  const std::int32_t step = sampled() ? 7 : 1;
  for (std::int32_t n = 0; n <= TEMPRIX_LAST_DAY; n += n < 280000 ? step : 101 * step)
    days.push_back(n);
  // And 31 December 9999, the last day of four year digits, with the 300
  // days around it: blocks of the printer below, across and above it.
  const std::int32_t last_four_digit_day = _TOJULIAN(12, 31, 9999);
  for (std::int32_t n = last_four_digit_day - 150; n < last_four_digit_day + 150; ++n)
    days.push_back(n);
  for (const temprix_cases::Settings &s : kPrintSettings) {
    apply(s);
    expect_todate_column_matches(days, describe(s));
  }
}

// Days out of range scattered through blocks of the vector printer (which
// prints a block whole only when every day in it prints, and under a
// four-digit year only up to 9999), at lengths around the block size,
// blocks that end at 31 December 9999 or just after it, and a column of
// nothing but out-of-range days.
TEST_F(Columns, TodateColumnWithScatteredEmptyTexts) {
  std::mt19937 rng(1234);
  const std::int32_t odd[] = {-1, -2147483647 - 1, TEMPRIX_LAST_DAY + 1, 2147483647};
  for (const temprix_cases::Settings &s : kPrintSettings) {
    apply(s);
    for (std::size_t count : {1u, 63u, 64u, 65u, 127u, 129u, 1000u}) {
      for (int empties : {0, 1, 3, 100}) {
        std::vector<std::int32_t> days(count);
        for (auto &n : days)
          n = static_cast<std::int32_t>(rng() % 2 ? rng() % 300000
                                                  : rng() % (TEMPRIX_LAST_DAY + 1));
        for (int k = 0; k < empties && count > 1; ++k) days[rng() % count] = odd[rng() % 4];
        expect_todate_column_matches(days, describe(s) + ", " + std::to_string(count) + " days, " +
                                               std::to_string(empties) + " empties");
      }
    }
    expect_todate_column_matches(std::vector<std::int32_t>(200, -1), describe(s) + ", all empty");
    // Blocks of 64 whose last day is 31 December 9999 (the last of four
    // year digits) or a day or two after it: the first day prints, so the
    // blocks start at elements 0, 64 and 128.
    const std::int32_t last_four_digit_day = _TOJULIAN(12, 31, 9999);
    for (std::int32_t past : {0, 1, 2}) {
      std::vector<std::int32_t> run;
      for (std::int32_t k = 0; k < 192; ++k) run.push_back(last_four_digit_day + past - 127 + k);
      expect_todate_column_matches(run, describe(s) + ", up to 9999 and " + std::to_string(past));
    }
  }
}

TEST_F(Columns, RawConversionsAreTheScalarOnes) {
  for (Level level : available_levels()) {
    ASSERT_TRUE(columns::force_level(level));
    SCOPED_TRACE(columns::kLevelNames[static_cast<int>(level)]);
    expect_raw_conversions_match();
  }
}

void expect_raw_conversions_match() {
  // _FROMJULIAN over every day number and around the ends; _TOJULIAN over
  // what comes back and over parts off the calendar.
  std::vector<std::int32_t> days = {-2147483647 - 1, -319, -1, TEMPRIX_LAST_DAY + 1, 2147483647};
  const std::int32_t step = sampled() ? 5 : 1;
  for (std::int32_t n = 0; n <= TEMPRIX_LAST_DAY; n += step) days.push_back(n);
  const std::size_t count = days.size();
  std::vector<std::int16_t> month(count), day(count), year(count);
  temprix_fromjulian_array(days.data(), count, month.data(), day.data(), year.data());
  std::vector<std::int32_t> back(count);
  temprix_tojulian_array(month.data(), day.data(), year.data(), count, back.data());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < count && differ < 5; ++i) {
    std::int16_t m = -7, d = -7, y = -7;
    _FROMJULIAN(&m, &d, &y, days[i]);
    if (m != month[i] || d != day[i] || y != year[i] || back[i] != _TOJULIAN(m, d, y)) {
      ++differ;
      ADD_FAILURE() << "day " << days[i] << ": array " << month[i] << "/" << day[i] << "/"
                    << year[i] << " -> " << back[i] << ", scalar " << m << "/" << d << "/" << y
                    << " -> " << _TOJULIAN(m, d, y);
    }
  }
  // Parts off the calendar: months and days that run on, negative ones,
  // years around 1582 and the ends of 16 bits.
  std::vector<std::int16_t> ms, ds, ys;
  for (int m : {-32768, -1, 0, 1, 2, 3, 12, 13, 14, 100, 32767})
    for (int d : {-32768, -1, 0, 1, 28, 29, 31, 32, 400, 32767})
      for (int y : {-32768, -1, 0, 1581, 1582, 1583, 1900, 2000, 9999, 32767}) {
        ms.push_back(static_cast<std::int16_t>(m));
        ds.push_back(static_cast<std::int16_t>(d));
        ys.push_back(static_cast<std::int16_t>(y));
      }
  // And random parts over the whole 16-bit range, and near the calendar.
  std::mt19937 rng(99);
  for (int i = 0; i < 200000; ++i) {
    const bool near = i % 2 == 0;
    const auto any16 = [&] { return static_cast<std::int16_t>(rng() & 0xFFFF); };
    ms.push_back(near ? static_cast<std::int16_t>(static_cast<int>(rng() % 40) - 5) : any16());
    ds.push_back(near ? static_cast<std::int16_t>(static_cast<int>(rng() % 80) - 5) : any16());
    ys.push_back(near ? static_cast<std::int16_t>(1570 + static_cast<int>(rng() % 9000)) : any16());
  }
  std::vector<std::int32_t> out(ms.size());
  temprix_tojulian_array(ms.data(), ds.data(), ys.data(), ms.size(), out.data());
  for (std::size_t i = 0; i < ms.size(); ++i)
    EXPECT_EQ(out[i], _TOJULIAN(ms[i], ds[i], ys[i])) << ms[i] << "/" << ds[i] << "/" << ys[i];
  // A NULL output array is skipped.
  std::vector<std::int16_t> only_year(3);
  const std::int32_t three[] = {152384, -1, 0};
  temprix_fromjulian_array(three, 3, nullptr, nullptr, only_year.data());
  EXPECT_EQ(only_year, (std::vector<std::int16_t>{2000, 0, 1582}));
}

}  // namespace
