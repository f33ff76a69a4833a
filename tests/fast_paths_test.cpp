// The fast paths against what they replace, over their whole domains: the
// day-number conversions against the published formula (and the choice
// between the two around the domain's edges), TOJUL's real-date check
// against the round trip, the scanner against a plain reading, and the
// printer of the common output formats against the general print.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "datetext/datetext.h"
#include "datetext/scan.h"
#include "platform/platform.h"

namespace {

using temprix::day_t;
using temprix::part_t;
using temprix::Parts;

// Every month and year of the branch-free domain.  Both forms add the day
// unchanged at the end, so a few days per month (0, the first, 31, one past
// it and the largest) stand for all of them.
TEST(FastPaths, BranchFreeFromPartsEqualsFormulaOnItsDomain) {
  long checked = 0, differ = 0;
  for (int year = 1582; year <= 32767; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day : {0, 1, 31, 32, 32767}) {
        const auto m = static_cast<part_t>(month), d = static_cast<part_t>(day),
                   y = static_cast<part_t>(year);
        differ += temprix::day_number_from_calendar_parts(m, d, y) !=
                  temprix::day_number_from_parts_formula(m, d, y);
        ++checked;
      }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, (32767 - 1582 + 1) * 12L * 5);
}

// The dispatch: for arguments on both sides of every edge of the domain
// (month 0 and 13, negative days, years before 1582, the largest values)
// the public function gives the formula's result.
TEST(FastPaths, FromPartsEqualsFormulaAroundTheDomainEdges) {
  const int months[] = {-32768, -1, 0, 1, 2, 3, 11, 12, 13, 14, 24, 32767};
  const int days[] = {-32768, -1, 0, 1, 28, 29, 30, 31, 32, 400, 32767};
  long differ = 0;
  for (int year = -2; year <= 2100; ++year)
    for (int month : months)
      for (int day : days) {
        const auto m = static_cast<part_t>(month), d = static_cast<part_t>(day),
                   y = static_cast<part_t>(year < 0 ? 32768 + year : year);
        differ += temprix::day_number_from_parts(m, d, y) !=
                  temprix::day_number_from_parts_formula(m, d, y);
      }
  EXPECT_EQ(differ, 0);
}

// Every day number of the domain, and a few on each side of it.
TEST(FastPaths, ToPartsEqualsFormulaOnEveryDayNumber) {
  long checked = 0, differ = 0;
  day_t last = 0;
  for (day_t n = -3; n <= temprix::kLastDay + 3; ++n) {
    Parts fast{-1, -1, -1}, formula{-2, -2, -2};
    const std::int32_t a = temprix::parts_from_day_number(n, fast);
    const std::int32_t b = temprix::parts_from_day_number_formula(n, formula);
    differ += a != b || !(fast == formula);
    ++checked;
    last = n;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, temprix::kLastDay + 7);
  EXPECT_EQ(last, temprix::kLastDay + 3);
}

// TOJUL's check against the round trip it stands for (parts to a day
// number with the formula and back, accepted when the number is not 0 and
// the parts come back), for every month and day around the calendar's and
// every year of the first centuries, the last ones and the negative ends.
TEST(FastPaths, RealDateCheckEqualsRoundTrip) {
  const auto round_trip = [](part_t m, part_t d, part_t y) -> day_t {
    const day_t n = temprix::day_number_from_parts_formula(m, d, y);
    Parts back;
    temprix::parts_from_day_number_formula(n, back);
    return n != 0 && back == Parts{m, d, y} ? n : 0;
  };
  std::vector<int> years;
  for (int y = 1500; y <= 2500; ++y) years.push_back(y);
  for (int y = 32000; y <= 32767; ++y) years.push_back(y);
  for (int y : {-32768, -1, 0, 1, 99, 100, 999, 1000}) years.push_back(y);

  long checked = 0, accepted = 0, differ = 0;
  for (int year : years)
    for (int month = -1; month <= 14; ++month)
      for (int day = -1; day <= 33; ++day) {
        const auto m = static_cast<part_t>(month), d = static_cast<part_t>(day),
                   y = static_cast<part_t>(year);
        const day_t expected = round_trip(m, d, y);
        differ += temprix::day_number_of_real_date(m, d, y) != expected;
        accepted += expected != 0;
        ++checked;
      }
  for (int m : {-32768, 32767})
    for (int d : {-32768, 1, 32767}) {
      const auto pm = static_cast<part_t>(m), pd = static_cast<part_t>(d);
      differ += temprix::day_number_of_real_date(pm, pd, 2000) != round_trip(pm, pd, 2000);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, static_cast<long>(years.size()) * 16 * 35);
  // Every real date of those years from 16 October 1582 on: 288 days of
  // 1582 come before it.
  long days = 0;
  for (int year : years)
    if (year >= 1582) days += 365 + (temprix::is_leap_year(static_cast<part_t>(year)) ? 1 : 0);
  EXPECT_EQ(accepted, days - 288);
}

}  // namespace

namespace {

// The scanner as its comment describes it, one character at a time: the
// oracle for scan_date's unrolled and whole-shape paths.
temprix::ScannedDate reference_scan(const char *text, char order) {
  temprix::ScannedDate result;
  if (text == nullptr) return result;
  part_t field[3] = {0, 0, 0};
  int k = 0;
  for (; k < 3 && *text != '\0'; ++k) {
    std::uint64_t value = 0;
    for (int n = 0; n < 10 && *text >= '0' && *text <= '9'; ++n, ++text)
      value = value * 10 + static_cast<std::uint64_t>(*text - '0');
    if (*text != '\0') ++text;
    field[k] = static_cast<part_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  }
  result.fields_reached = k;
  if (order == 'M') result.parts = {field[0], field[1], field[2]};
  else if (order == 'd') result.parts = {field[1], field[0], field[2]};
  else result.parts = {field[1], field[2], field[0]};
  return result;
}

// Each order letter with the field order a format built from it holds.
constexpr struct {
  char letter;
  temprix::FieldOrder order;
} kOrders[] = {{'M', temprix::FieldOrder::month_day_year},
               {'d', temprix::FieldOrder::day_month_year},
               {'y', temprix::FieldOrder::year_month_day}};

bool same_scan(const char *text) {
  for (const auto &[letter, order] : kOrders) {
    const temprix::ScannedDate a = temprix::scan_date(text, order);
    const temprix::ScannedDate b = reference_scan(text, letter);
    if (!(a.parts == b.parts) || a.fields_reached != b.fields_reached) return false;
    // TOJUL takes the whole-shape reading on its own first: where it
    // accepts the text, it must give the three fields of the reference.
    temprix::Parts known;
    if (text != nullptr && temprix::scan_known_shape(text, order, known) &&
        (b.fields_reached != 3 || !(known == b.parts)))
      return false;
  }
  return true;
}

// Every text of up to 9 characters over digits, a separator and a byte
// above 127, then random longer runs of digits and separators (fields
// of 1 to 14 digits, for the 10-digit cut and the modulo).
TEST(FastPaths, ScannerEqualsCharacterByCharacterReading) {
  const char alphabet[] = {'0', '7', '9', '/', '\xff'};
  long checked = 0, differ = 0;
  char text[32] = {};
  for (int length = 0; length <= 9; ++length) {
    long count = 1;
    for (int i = 0; i < length; ++i) count *= 5;
    for (long code = 0; code < count; ++code) {
      long c = code;
      for (int i = 0; i < length; ++i, c /= 5) text[i] = alphabet[c % 5];
      // After the NUL, a date: a scanner that reads past the end changes
      // its result.
      std::memcpy(text + length, "\0" "12/12/1212", 12);
      differ += !same_scan(text);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2441406);  // (5^10 - 1) / 4

  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state](int range) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
  };
  for (int trial = 0; trial < 200000; ++trial) {
    int at = 0;
    for (int field = 0; field < 4 && at < 28; ++field) {
      const int digits = next(15);
      for (int i = 0; i < digits && at < 28; ++i) text[at++] = static_cast<char>('0' + next(10));
      if (at < 28 && next(4) != 0) text[at++] = "/-. x"[next(5)];
    }
    text[at] = '\0';
    differ += !same_scan(text);
  }
  differ += !same_scan(nullptr);
  EXPECT_EQ(differ, 0);
}

// The whole-shape readings are TOJUL's fast path: each must take the
// shapes it is for (a path that never matches gives the same results, only
// slower, so the equality tests above cannot see it) and leave every other
// text to the field-by-field reading.
TEST(FastPaths, WholeShapeReadingTakesItsShapesAndNoOthers) {
  const struct {
    const char *text;
    bool taken;
  } rows[] = {
      {"12/25/93", true},   {"12/25/1993", true}, {"12-25-93xyz", true}, {"1/5/93", true},
      {"1/25/93", true},    {"12/5/93", true},    {"1/5/1993", true},    {"12.5.2024", true},
      {"123/5/93", false},  {"1/5/993", false},   {"1/5/19933", false},  {"12/25/9", false},
      {"/5/93", false},     {"1//93", false},     {"12/25", false},      {"", false},
  };
  for (const auto &row : rows) {
    temprix::Parts parts;
    EXPECT_EQ(temprix::scan_known_shape(row.text, temprix::FieldOrder::month_day_year, parts),
              row.taken)
        << row.text;
  }
}

// The whole reader (the whole-shape reading or the field-by-field one, the
// year window, the real-date check) against the plain reading above joined
// to the steps it stands for: a text that ends before its third field
// names no date, a negative year none either, a year below 100 is the one
// of the window whose last two digits it has, one below 1000 gains 1000,
// and the round trip through the published formulas decides.  Over texts
// of every shape a reader could take a shortcut on: fields of 0 to 12
// digits (one and two most often, years of two and four), every kind of
// separator, junk after the date, lengths 0 to 40, under each field order
// and windows at both ends of their range.
day_t reference_tojul(const char *text, char letter, int first_year) {
  const temprix::ScannedDate scanned = reference_scan(text, letter);
  if (scanned.fields_reached < 3) return 0;
  Parts p = scanned.parts;
  if (p.year < 0) return 0;
  if (p.year < 100) {
    // The year in [first_year, first_year + 99] ending in these two digits.
    p.year = static_cast<part_t>(first_year + ((p.year - first_year % 100) % 100 + 100) % 100);
  } else if (p.year < 1000) {
    p.year = static_cast<part_t>(p.year + 1000);
  }
  const day_t n = temprix::day_number_from_parts_formula(p.month, p.day, p.year);
  Parts back;
  temprix::parts_from_day_number_formula(n, back);
  return n != 0 && back == p ? n : 0;
}

TEST(FastPaths, ReaderEqualsPlainReadingWindowAndRoundTrip) {
  const std::int16_t windows[] = {1900, 1500, 9900, 1950, 1583, 9899};
  long checked = 0, accepted = 0, differ = 0;
  std::string first_difference;
  // Each text is read from a heap block of exactly its length and NUL, so
  // that the sanitizer and memcheck runs catch a read past the NUL.
  const auto check = [&](const char *text) {
    std::unique_ptr<char[]> exact;
    if (text != nullptr) {
      const std::size_t size = std::strlen(text) + 1;
      exact = std::make_unique<char[]>(size);
      std::memcpy(exact.get(), text, size);
    }
    for (const auto &[letter, order] : kOrders)
      for (const std::int16_t window : windows) {
        const day_t expected = reference_tojul(text, letter, window);
        const day_t got =
            temprix::day_number_from_text(exact.get(), temprix::ReadSettings{order, window});
        if (got != expected && differ++ == 0)
          first_difference = std::string(text != nullptr ? text : "(null)") + " order " + letter + " window " +
                             std::to_string(window) + ": " + std::to_string(got) + " not " +
                             std::to_string(expected);
        accepted += expected != 0;
        ++checked;
      }
  };

  // Every month 0 to 13 and day 0 to 32 with years of each width around
  // the calendar's edges, in one- and two-digit spellings, under two
  // separators: the real-date check's every edge, in the common shapes.
  char text[64];
  for (const char *year : {"00", "82", "99", "0", "582", "1582", "1600", "1700", "2000", "2023",
                           "0099", "9999", "32767", "40000", "67529"})
    for (int month = 0; month <= 13; ++month)
      for (int day = 0; day <= 32; ++day)
        for (const char *form : {"%d/%d/%s", "%02d/%02d/%s", "%d.%02d.%s", "%02d-%d-%s"}) {
          std::snprintf(text, sizeof text, form, month, day, year);
          check(text);
          std::snprintf(text, sizeof text, form, day, month, year);  // day first
          check(text);
        }

  // Random texts: up to four fields of 0 to 12 digits, each followed by a
  // separator of any kind (or none), then junk, cut at a random length.
  std::uint64_t state = 0x2545F4914F6CDD1Du;
  const auto next = [&state](int range) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
  };
  const char separators[] = {'/', '-', '.', ' ', 'x', ':', '0' - 1, '9' + 1, '\x80', '\xff'};
  const int digit_counts[] = {1, 1, 1, 2, 2, 2, 2, 4, 4, 0, 3, 5, 6, 10, 11, 12};
  for (int trial = 0; trial < 100000; ++trial) {
    int at = 0;
    for (int field = 0; field < 4 && at < 40; ++field) {
      const int digits = digit_counts[next(16)];
      for (int i = 0; i < digits && at < 40; ++i) text[at++] = static_cast<char>('0' + next(10));
      if (at < 40 && next(8) != 0) text[at++] = separators[next(10)];
    }
    while (at < 40 && next(4) == 0) text[at++] = static_cast<char>(1 + next(255));
    at = next(6) == 0 ? next(at + 1) : at;  // cut anywhere, the empty text too
    text[at] = '\0';
    check(text);
  }
  check("");
  check(nullptr);

  EXPECT_EQ(differ, 0) << first_difference;
  EXPECT_EQ(checked, (15L * 14 * 33 * 4 * 2 + 100000 + 2) * 3 * 6);
  // Both outcomes are well represented, so neither a reader that rejects
  // everything nor one that accepts everything passes.
  EXPECT_GT(accepted, checked / 20);
  EXPECT_LT(accepted, checked / 2);
}

// The printer's whole-format shapes against its general loop: for formats
// of every shape, with the same and with different separators (the format
// state never makes the latter, but the function's contract covers them),
// and values on both sides of each shape's ranges.
TEST(FastPaths, WholeFormatPrintEqualsTheGeneralLoop) {
  const char *formats[] = {"%02d/%02d/%02d", "%02d/%02d-%02d", "%02d.%02d.%4d", "%02d.%02d/%4d",
                           "%4d-%02d-%02d", "%4d-%02d/%02d",  "%d/%d/%02d",    "%02d/%02d/%02d/",
                           "%02d%%%02d%%%02d"};
  const std::int16_t values[] = {-32768, -1000, -100, -5, 0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 32767};
  for (const char *f : formats) {
    char format[20] = {};
    std::memcpy(format, f, std::strlen(f));
    for (const std::int16_t a : values)
      for (const std::int16_t b : values)
        for (const std::int16_t c : values) {
          char whole[32], general[32];
          const std::int16_t n = temprix::platform::format_three_array(whole, format, a, b, c);
          const std::int16_t m = temprix::platform::format_three(general, format, a, b, c);
          ASSERT_STREQ(whole, general) << f << " " << a << " " << b << " " << c;
          ASSERT_EQ(n, m) << f;
        }
  }
}

// The three common output formats, recognised once and printed from the
// shape (STRDATE's and TODATE's plan), against the general loop on the
// format itself: every value of a and b at the edges of the widths, and
// the same for c, under separators that the general loop could read as a
// conversion ('%') or that look like a digit's neighbours.
TEST(FastPaths, ShapedPrintEqualsGeneralPrint) {
  using temprix::platform::ThreeKind;
  const std::int16_t values[] = {-32768, -1000, -100, -99, -10, -9, -1, 0,  1,    9,
                                 10,     12,    31,   99,  100, 999, 1000, 1993, 9999, 10000,
                                 32767};
  long checked = 0, differ = 0;
  for (const char *pattern : {"%02d?%02d?%02d", "%02d?%02d?%4d", "%4d?%02d?%02d"})
    for (const char *separators : {"//", ".-", "%%", "/%", " 0"}) {
      char format[20] = {};
      std::strncpy(format, pattern, sizeof format - 1);
      *std::strchr(format, '?') = separators[0];
      *std::strchr(format, '?') = separators[1];
      const temprix::platform::ThreeShape shape = temprix::platform::three_shape_of(format);
      EXPECT_NE(shape.kind, ThreeKind::kOther) << format;
      for (std::int16_t a : values)
        for (std::int16_t b : values)
          for (std::int16_t c : values) {
            char shaped[64], general[64];
            const std::int16_t n = temprix::platform::format_three_shaped(shaped, shape, a, b, c);
            const std::int16_t m = temprix::platform::format_three(general, format, a, b, c);
            differ += n != m || std::strcmp(shaped, general) != 0;
            ++checked;
          }
    }
  // Formats that are none of the three keep the general loop.
  for (const char *other : {"%02d/%02d/%02d/", "%02d/%02d", "%d/%d/%02d", "%4d-%02d-%4d", ""}) {
    char format[20] = {};
    std::strncpy(format, other, sizeof format - 1);
    EXPECT_EQ(temprix::platform::three_shape_of(format).kind, ThreeKind::kOther) << other;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(checked, 3L * 5 * 21 * 21 * 21);
}

}  // namespace
