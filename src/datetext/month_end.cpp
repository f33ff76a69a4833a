// Rewriting date text to the last day of its month (LASTDAYOFMONTH), built
// from the other operations.  Reads the settings and the base year.
#include "datetext/datetext.h"

namespace temprix {

day_t rewrite_to_month_end(char *text) noexcept {
  const day_t n = day_number_from_text(text);
  if (n == 0) return 0;  // invalid text: the buffer is left as it was
  Parts parts;
  parts_from_day_number(n, parts);
  const part_t last = days_in_month(parts.month, parts.year);
  print_date_parts(text, parts.month, last, parts.year);
  return day_number_from_parts(parts.month, last, parts.year);
}

}  // namespace temprix
