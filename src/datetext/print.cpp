// Printing date parts and day numbers in the short-date format (STRDATE,
// TODATE).  Reads the order letter, the year digits and the output format.
#include "datetext/datetext.h"
#include "platform/platform.h"

namespace temprix {

std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year) noexcept {
  if (buffer == nullptr) return 0;
  return print_date_parts(buffer, month, day, year, format_state_for_use());
}

std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year, const FormatState &format) noexcept {
  if (buffer == nullptr) return 0;
  if (format.year_digits == 2) year = static_cast<part_t>(year % 100);  // keeps the sign
  switch (format.order) {
    case 'M':
      return platform::format_three_array(buffer, format.output_format, month, day,
                                          year);
    case 'd':
      return platform::format_three_array(buffer, format.output_format, day, month, year);
    default:
      return platform::format_three_array(buffer, format.output_format, year, month, day);
  }
}

std::int16_t print_day_number(char *buffer, day_t n) noexcept {
  if (buffer == nullptr) return 0;
  Parts parts;
  if (parts_from_day_number(n, parts) == 0) {
    buffer[0] = '\0';
    return 0;
  }
  return print_date_parts(buffer, parts.month, parts.day, parts.year);
}

}  // namespace temprix
