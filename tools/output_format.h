// Writing one result in the form --print asks for: the day number, the
// date text of the current settings, ISO 8601, or a pattern of its own
// (temprix_todate_as).  Reads the library's settings for the text form
// only; keeps no state beyond the options.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cli.h"
#include "day_number_text.h"
#include "temprix.h"

namespace temprix_cli {

// The two digits of 0 to 99 as one 16-bit load: a number is written a pair
// at a time, which halves the chain of dependent divisions.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline std::uint64_t digit_pair(std::uint32_t n) noexcept {  // n in [0, 99]
  std::uint16_t two;
  std::memcpy(&two, kDigitPairs + 2 * n, 2);
  return two;
}

// ISO 8601 calendar date of a day number in [0, TEMPRIX_LAST_DAY]:
// "1993-12-25".  The library's years run from 1582 to 32767; years from
// 10000 on take ISO 8601's expanded form with a sign and five digits,
// "+10000-01-01", so that every text sorts and reads back unambiguously.
// Stores "" (returns 0) outside the range.  At most kIsoMax bytes.
inline constexpr std::size_t kIsoMax = 12;  // "+32767-12-31"
std::size_t put_iso_date(char *out, std::int32_t day_number) noexcept;

// The result forms of --print, chosen once per run.
class ResultWriter {
 public:
  // Bytes put_result() and put_date() may store (the text's own and
  // scratch after it); no NUL is written after the text.
  static constexpr std::size_t kRoom = TEMPRIX_DATE_TEXT_MAX;
  static_assert(kRoom >= 8 && kRoom >= kIsoMax);

  explicit ResultWriter(const Options &o)
      : mode_(o.print), pattern_(o.print_pattern), separator_(o.print_sep) {}

  PrintMode mode() const noexcept { return mode_; }

  // A TOJUL result (0: no date): the day number ("0" for none), or the date
  // in the chosen form (the empty text for none).  `text_format`: the
  // format of PrintMode::text, the shared settings when null.
  std::size_t put_result(char *out, std::int32_t n,
                         const temprix_format *text_format = nullptr) const noexcept {
    if (mode_ == PrintMode::number)
      return put_day_number(out, static_cast<std::uint32_t>(n < 0 ? 0 : n));
    return n != 0 ? put_date(out, n, text_format) : 0;
  }

  // Any day number in the chosen text form (day 0 is 15 October 1582); the
  // empty text outside [0, TEMPRIX_LAST_DAY].  Not for PrintMode::number.
  std::size_t put_date(char *out, std::int32_t n,
                       const temprix_format *text_format = nullptr) const noexcept;

 private:
  PrintMode mode_;
  std::string pattern_, separator_;
};

// The separator a pattern uses: its first character that is not one of
// the field letters M, d and y ("." for dd.MM.yyyy), or none.  What
// --print PATTERN and --short-date take when no separator is given.
std::string pattern_separator(const std::string &pattern);

}  // namespace temprix_cli
