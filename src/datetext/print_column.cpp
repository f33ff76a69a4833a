// Day numbers to a column of date texts (temprix_todate_column), as TODATE
// prints them, all under one snapshot of the format state.  Reads the
// format state.
#include <cstring>

#include "datetext/datetext.h"
#include "temprix.h"

namespace temprix {

std::size_t print_day_numbers(const std::int32_t *days, std::size_t count, char *data,
                              std::int32_t *offsets) noexcept {
  if (offsets == nullptr) return 0;
  offsets[0] = 0;
  // Taken at the first day that prints, as TODATE loads the settings only
  // for a day number it prints.
  FormatState format;
  bool have_format = false;
  std::size_t at = 0;  // <= INT32_MAX: every offset fits
  for (std::size_t i = 0; i < count; ++i) {
    Parts parts;
    std::size_t length = 0;
    if (parts_from_day_number(days[i], parts) != 0) {
      if (!have_format) {
        format = format_state_for_use();
        have_format = true;
      }
      // Printed aside and copied, since the printer ends with a NUL that
      // the caller's data need not have room for.
      char text[TEMPRIX_DATE_TEXT_MAX];
      length = static_cast<std::size_t>(
          print_date_parts(text, parts.month, parts.day, parts.year, format));
      // A text that would end past the largest 32-bit offset is left
      // empty (and so are all after it).
      if (length > static_cast<std::size_t>(INT32_MAX) - at) {
        length = 0;
      } else {
        std::memcpy(data + at, text, length);
      }
    }
    at += length;
    offsets[i + 1] = static_cast<std::int32_t>(at);
  }
  return at;
}

}  // namespace temprix
