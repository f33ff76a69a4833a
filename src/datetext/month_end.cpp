// Rewriting date text to the last day of its month (LASTDAYOFMONTH), built
// from the other operations.  Reads the settings and the base year, or
// neither under a format the caller holds.
#include "datetext/datetext.h"

namespace temprix {

day_t rewrite_to_month_end(char *text, const DateFormat &format) noexcept {
  const day_t n = day_number_from_text(text, format);
  if (n == 0) return 0;  // invalid text: the buffer is left as it was
  Parts parts;
  parts_from_day_number(n, parts);
  const part_t last = days_in_month(parts.month, parts.year);
  print_date_parts(text, parts.month, last, parts.year, format.format);
  return day_number_from_parts(parts.month, last, parts.year);
}

day_t rewrite_to_month_end(char *text) noexcept {
  // One snapshot for the read and the print: with a snapshot each, an
  // INITDATE on another thread in between would make the text be read under
  // one format and rewritten under another, a result of neither.
  return rewrite_to_month_end(text, current_date_format());
}

}  // namespace temprix
