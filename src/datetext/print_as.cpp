// Printing a day number under a pattern and separator the caller names
// (temprix_todate_as), as TODATE would under those settings.  Builds its
// own format state on the stack: reads and writes no shared state.
#include "datetext/datetext.h"

namespace temprix {

std::int16_t print_day_number_as(char *buffer, day_t n, const char *pattern,
                                 const char *separator) noexcept {
  if (buffer == nullptr) return 0;
  Parts parts;
  if (parts_from_day_number(n, parts) == 0) {  // outside [0, TEMPRIX_LAST_DAY]
    buffer[0] = '\0';
    return 0;
  }
  // The profile read's defaults, and its cuts (11 and 1 characters), which
  // build_format_state applies itself.
  const FormatState format = build_format_state(pattern != nullptr ? pattern : "MM/dd/yy",
                                                separator != nullptr ? separator : "/");
  return print_date_parts(buffer, parts.month, parts.day, parts.year, format);
}

}  // namespace temprix
