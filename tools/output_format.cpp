// The text forms of --print (ISO 8601, the current settings, a pattern of
// its own).  TODATE reads the library's settings; the others read none.
#include "output_format.h"

namespace temprix_cli {

std::size_t put_iso_date(char *out, std::int32_t day_number) noexcept {
  temprix_part_t month = 0, day = 0, year = 0;
  if (_FROMJULIAN(&month, &day, &year, day_number) == 0) return 0;  // out of range
  // month [1, 12], day [1, 31], year [1582, 32767]
  const auto y = static_cast<std::uint32_t>(year);
  std::size_t k = 0;
  if (y >= 10000) {
    out[k++] = '+';
    // With y at most 32767 the quotient is 1 to 3, a single digit; the lower four digits follow
    // below.
    out[k++] = static_cast<char>('0' + y / 10000);
  }
  // Builds the eight bytes "YYYY-MM-" in one integer, lowest byte first in the text, which relies
  // on a little-endian host. The % 100 drops the ten-thousands digit already written: 12345 gives
  // "+1" above, then the pairs 23 and 45.
  const std::uint64_t text = digit_pair(y / 100 % 100) | digit_pair(y % 100) << 16 |
                             std::uint64_t{'-'} << 32 |
                             digit_pair(static_cast<std::uint32_t>(month)) << 40 |
                             std::uint64_t{'-'} << 56;
  std::memcpy(out + k, &text, 8);
  std::memcpy(out + k + 8, kDigitPairs + 2 * day, 2);
  // k is 0, or 2 after a sign and fifth digit, so the length is 10 or 12.
  return k + 10;
}

std::size_t ResultWriter::put_date(char *out, std::int32_t n,
                                   const temprix_format *text_format) const noexcept {
  switch (mode_) {
    case PrintMode::iso:
      return put_iso_date(out, n);
    case PrintMode::pattern:
      // text_format plays no part here or in the ISO form.
      return static_cast<std::size_t>(
          temprix_todate_as(out, n, pattern_.c_str(), separator_.c_str()));
    case PrintMode::text:
    case PrintMode::number:
      break;
  }
  if (text_format != nullptr) return static_cast<std::size_t>(temprix_todate_with(text_format, out, n));
  return static_cast<std::size_t>(TODATE(out, n));
}

std::string pattern_separator(const std::string &pattern) {
  for (const char c : pattern)
    if (c != 'M' && c != 'd' && c != 'y') return std::string(1, c);
  // Reached when the pattern is empty or all field letters, such as "yyyyMMdd".
  return "";
}

}  // namespace temprix_cli
