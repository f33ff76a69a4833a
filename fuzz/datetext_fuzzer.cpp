// Fuzz target for the date-text operations under any settings: INITDATE,
// TOJUL (and its strict form), LASTDAYOFMONTH, TODATE and STRDATE, with the
// properties they promise checked on every input.
//
// Input layout (seeds in fuzz/corpus/datetext/, made by fuzz/make_seeds.py):
//   byte 0      bit 0: set sShortDate, bit 1: set sDate (else the key is
//               absent and the default applies); bit 2: byte 1 gives a
//               year window instead of a century
//   byte 1      the century given to SETBASEYEAR (any of 0..255), or with
//               bit 2 the first year 1450 + 34 * byte given to
//               temprix_set_year_window (1450 to 10120, so on both sides of
//               the accepted 1500 to 9900)
//   bytes 2..7  three little-endian 16-bit numbers for STRDATE
//   the rest    pattern NUL separator NUL text (missing pieces are empty)
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "support/civil_oracle.h"
#include "temprix.h"

namespace {

constexpr std::size_t kMax = TEMPRIX_DATE_TEXT_MAX;

// A buffer of exactly kMax bytes on the heap, so that AddressSanitizer
// sees a write one byte past it.
struct TextBuffer {
  std::unique_ptr<char[]> bytes{new char[kMax]};
  TextBuffer() { std::memset(bytes.get(), 0xA5, kMax); }
  char *get() { return bytes.get(); }
};

// The reading rules written out plainly: a field is the run of ASCII
// digits at the position, cut to 10; one character after it, whatever it
// is, ends the field; its value is taken modulo 65536 as a signed 16-bit
// number.  Text that ends before its third field names no date.  The year
// widening and <chrono> decide the rest: the text is a date exactly when
// the three numbers name a real date from 16 October 1582 on.  A year
// below 100 is found by walking the window's hundred years for the one
// that ends in it.
std::int64_t model_tojul(std::string_view text, char order, int first_year) {
  int field[3] = {0, 0, 0};
  std::size_t at = 0;
  int k = 0;
  for (; k < 3 && at < text.size(); ++k) {
    std::size_t n = 0;
    while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') ++n;
    if (n > 10) n = 10;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value = value * 10 + static_cast<unsigned>(text[at + i] - '0');
    field[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value % 65536));
    at += n;
    if (at < text.size()) ++at;
  }
  if (k < 3) return 0;
  int month, day, year;
  if (order == 'M') {
    month = field[0], day = field[1], year = field[2];
  } else if (order == 'd') {
    day = field[0], month = field[1], year = field[2];
  } else {
    year = field[0], month = field[1], day = field[2];
  }
  if (year < 0) return 0;
  if (year < 100) {
    int y = first_year;
    while (y % 100 != year) ++y;
    FUZZ_CHECK(y <= first_year + 99, "no year of the window ends in %d", year);
    year = y;
  } else if (year < 1000) {
    year += 1000;
  }
  const std::int64_t n = temprix_oracle::day_number_of_date(month, day, year);
  return n >= 1 ? n : 0;
}

// A pattern whose printed dates read back as themselves: exactly three
// non-empty fields between non-digit separators, the year field (by the
// order letter) three or more letters long, so the year prints whole, and
// the others one or two, so month and day print without padding spaces.
bool round_trip_pattern(const std::string &pattern, const std::string &separator) {
  if (separator.size() != 1 || (separator[0] >= '0' && separator[0] <= '9')) return false;
  std::string fields[4];
  int count = 0;
  for (std::size_t at = 0;;) {
    const std::size_t end = pattern.find(separator[0], at);
    if (count == 4) return false;
    fields[count++] = pattern.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (count != 3) return false;
  const char order = pattern[0];
  const int year_field = (order == 'M' || order == 'd') ? 2 : 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t n = fields[i].size();
    if (i == year_field ? n < 3 : (n < 1 || n > 2)) return false;
  }
  return true;
}

std::string_view next_piece(const std::uint8_t *&data, std::size_t &size) {
  const auto *begin = reinterpret_cast<const char *>(data);
  const void *nul = std::memchr(begin, 0, size);
  const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - begin) : size;
  data += n < size ? n + 1 : n;
  size -= n < size ? n + 1 : n;
  return {begin, n};
}

void check_printed(const char *buffer, int count, const char *what) {
  const std::size_t length = strnlen(buffer, kMax);
  FUZZ_CHECK(length < kMax, "%s: no NUL within %zu bytes", what, kMax);
  FUZZ_CHECK(length == static_cast<std::size_t>(count), "%s: returned %d, wrote \"%s\"",
             what, count, buffer);
}

struct Parts {
  temprix_part_t month = 0, day = 0, year = 0;
};

Parts from_julian(temprix_day_t n) {
  Parts p;
  _FROMJULIAN(&p.month, &p.day, &p.year, n);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 8) return 0;
  const std::uint8_t flags = data[0];
  const auto century = static_cast<int16_t>(data[1]);
  auto number = [&](int i) {
    return static_cast<temprix_part_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
  };
  const temprix_part_t raw[3] = {number(0), number(1), number(2)};
  data += 8;
  size -= 8;
  const std::string pattern_in(next_piece(data, size));
  const std::string separator_in(next_piece(data, size));
  const std::string text(next_piece(data, size));

  // Settings: start from the load values, then apply this input's.
  temprix_profile_clear();
  if (flags & 1) temprix_profile_set("intl", "sShortDate", pattern_in.c_str());
  if (flags & 2) temprix_profile_set("intl", "sDate", separator_in.c_str());
  INITDATE();
  SETBASEYEAR(19);
  int base_year = 1900;  // the window's first year
  if (flags & 4) {
    const auto first = static_cast<int16_t>(1450 + 34 * century);  // byte 1: [0, 255]
    const bool first_ok = first >= 1500 && first <= 9900;
    const int result = temprix_set_year_window(first);
    FUZZ_CHECK(result == (first_ok ? 0 : -1), "temprix_set_year_window(%d) = %d", first, result);
    if (first_ok) base_year = first;
  } else {
    const int16_t previous = SETBASEYEAR(century);
    const bool century_ok = century >= 15 && century <= 99;
    FUZZ_CHECK(previous == (century_ok ? 19 : -1), "SETBASEYEAR(%d) = %d", century, previous);
    if (century_ok) base_year = century * 100;
  }
  FUZZ_CHECK(temprix_year_window() == base_year, "the window starts at %d, not %d",
             temprix_year_window(), base_year);
  // What the profile read keeps: 11 pattern characters, 1 separator.
  const std::string pattern = (flags & 1) ? pattern_in.substr(0, 11) : "MM/dd/yy";
  const std::string separator = (flags & 2) ? separator_in.substr(0, 1) : "/";
  const char order = pattern.empty() ? '\0' : pattern[0];

  // TOJUL: 0 or a real day number, and exactly the one the rules give.
  const temprix_day_t n = TOJUL(text.c_str());
  FUZZ_CHECK(n == 0 || (n >= 1 && n <= TEMPRIX_LAST_DAY), "TOJUL = %d", n);
  const std::int64_t want = model_tojul(text, order, base_year);
  FUZZ_CHECK(n == want, "TOJUL(\"%s\") = %d, the reading rules give %lld (order '%c', window %d)",
             text.c_str(), n, static_cast<long long>(want), order, base_year);

  // The strict read accepts a subset of what TOJUL accepts, with its result.
  const temprix_day_t strict = temprix_tojul_strict(text.c_str());
  FUZZ_CHECK(strict == 0 || strict == n, "temprix_tojul_strict(\"%s\") = %d, TOJUL %d",
             text.c_str(), strict, n);

  // LASTDAYOFMONTH on a copy in a buffer of exactly the documented size.
  TextBuffer month_end;
  const std::size_t copied = text.size() < kMax - 1 ? text.size() : kMax - 1;
  std::memcpy(month_end.get(), text.data(), copied);
  month_end.get()[copied] = '\0';
  char before[kMax];
  std::memcpy(before, month_end.get(), kMax);
  const temprix_day_t start = TOJUL(month_end.get());
  const temprix_day_t last = LASTDAYOFMONTH(month_end.get());
  if (start == 0) {
    FUZZ_CHECK(last == 0, "LASTDAYOFMONTH(\"%s\") = %d, TOJUL rejects it", before, last);
    FUZZ_CHECK(std::memcmp(before, month_end.get(), kMax) == 0,
               "LASTDAYOFMONTH(\"%s\") returned 0 but changed the buffer", before);
  } else {
    const Parts a = from_julian(start), b = from_julian(last);
    FUZZ_CHECK(last >= start && a.month == b.month && a.year == b.year &&
                   b.day == DAYSINMONTH(b.month, b.year),
               "LASTDAYOFMONTH(\"%s\") = %d, not the last day of the month of %d", before,
               last, start);
    TextBuffer expected_text;
    const int16_t count = STRDATE(expected_text.get(), b.month, b.day, b.year);
    check_printed(month_end.get(), count, "LASTDAYOFMONTH");
    FUZZ_CHECK(std::strcmp(month_end.get(), expected_text.get()) == 0,
               "LASTDAYOFMONTH wrote \"%s\", STRDATE prints \"%s\"", month_end.get(),
               expected_text.get());
  }

  // TODATE and STRDATE on what came back, and STRDATE on any numbers.
  TextBuffer printed;
  const int16_t count = TODATE(printed.get(), n);
  check_printed(printed.get(), count, "TODATE");
  const Parts p = from_julian(n);
  TextBuffer by_parts;
  check_printed(by_parts.get(), STRDATE(by_parts.get(), p.month, p.day, p.year), "STRDATE");
  FUZZ_CHECK(std::strcmp(printed.get(), by_parts.get()) == 0, "TODATE \"%s\", STRDATE \"%s\"",
             printed.get(), by_parts.get());
  TextBuffer any;
  check_printed(any.get(), STRDATE(any.get(), raw[0], raw[1], raw[2]), "STRDATE of any numbers");

  // With a four-digit-year pattern the printed text reads back.
  if (n != 0 && round_trip_pattern(pattern, separator)) {
    FUZZ_CHECK(TOJUL(printed.get()) == n, "TOJUL(TODATE(%d) = \"%s\") = %d", n,
               printed.get(), TOJUL(printed.get()));
    FUZZ_CHECK(TOJUL(month_end.get()) == last, "TOJUL(\"%s\") != LASTDAYOFMONTH's %d",
               month_end.get(), last);
  }
  return 0;
}
