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
      // Printed aside, since the printer ends with a NUL that the caller's
      // data need not have room for, and copied whole: a copy of a fixed
      // size is one or two moves, where one of the text's length is a
      // call.  It stays inside data: each text before this one took at
      // most kWidest bytes, so at + kWidest <= (i + 1) * kWidest.  The
      // bytes after the text are overwritten by the next one, or are past
      // the returned length.
      constexpr std::size_t kWidest = TEMPRIX_DATE_TEXT_MAX - 1;
      char text[TEMPRIX_DATE_TEXT_MAX] = {};
      length = static_cast<std::size_t>(
          print_date_parts(text, parts.month, parts.day, parts.year, format));
      // A text that would end past the largest 32-bit offset is left
      // empty (and so are all after it).
      if (length > static_cast<std::size_t>(INT32_MAX) - at) {
        length = 0;
      } else {
        std::memcpy(data + at, text, kWidest);
      }
    }
    at += length;
    offsets[i + 1] = static_cast<std::int32_t>(at);
  }
  return at;
}

}  // namespace temprix
