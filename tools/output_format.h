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

// Writes the decimal digits of a day number n (0 to 11390164, so at most 8
// digits) and returns their count; stores 8 bytes in all, the ones after
// the digits being scratch.  The digits are found in one register, all
// lanes at once: n splits into two 4-digit halves in 32-bit lanes, each
// into two 2-digit numbers in 16-bit lanes, each into two digits in bytes,
// the first digit lowest.  Division by a multiply and a shift, exact on
// each lane's range: x / 100 == x * 10486 >> 20 for x < 43699, and
// x / 10 == x * 103 >> 10 for x < 179; no lane's product reaches the lane
// above (9999 * 10486 < 2^27, 99 * 103 < 2^14).
inline std::size_t put_day_number(char *out, std::uint32_t n) noexcept {
  static_assert(std::endian::native == std::endian::little, "the first digit is stored first");
  const std::uint64_t high = n / 10000;           // [0, 1139]
  const std::uint64_t low = n - high * 10000;     // [0, 9999]
  std::uint64_t v = high | low << 32;             // two lanes of [0, 9999]
  std::uint64_t q = (v * 10486 >> 20) & 0x0000007F0000007Full;  // lane / 100: [0, 99]
  v = q | (v - q * 100) << 16;                    // four lanes of [0, 99]
  q = (v * 103 >> 10) & 0x000F000F000F000Full;    // lane / 10: [0, 9]
  v = q | (v - q * 10) << 8;                      // eight digits [0, 9]
  // Leading zero digits are the low zero bytes; 0 keeps its one digit.
  const int zeros = std::countr_zero(v | std::uint64_t{1} << 56) / 8;  // [0, 7]
  const std::uint64_t text = (v + 0x3030303030303030ull) >> (8 * zeros);
  std::memcpy(out, &text, 8);
  return static_cast<std::size_t>(8 - zeros);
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
  // in the chosen form (the empty text for none).
  std::size_t put_result(char *out, std::int32_t n) const noexcept {
    if (mode_ == PrintMode::number)
      return put_day_number(out, static_cast<std::uint32_t>(n < 0 ? 0 : n));
    return n != 0 ? put_date(out, n) : 0;
  }

  // Any day number in the chosen text form (day 0 is 15 October 1582); the
  // empty text outside [0, TEMPRIX_LAST_DAY].  Not for PrintMode::number.
  std::size_t put_date(char *out, std::int32_t n) const noexcept;

 private:
  PrintMode mode_;
  std::string pattern_, separator_;
};

// --print's default separator for a pattern: its first character that is
// not an ASCII letter ("." for dd.MM.yyyy), or none.
std::string default_print_separator(const std::string &pattern);

}  // namespace temprix_cli
