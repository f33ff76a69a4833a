// Date text to a validated day number (TOJUL).  Reads the order letter and
// the base year.
//
// The round trip is the whole validation: the parts become a day number and
// the day number becomes parts again, and the text is accepted only if both
// give the same three numbers.  That rejects month 0 and months above 12,
// day 0 and days past the month's end, 29 February of common years, every
// year before 1582 and dates up to 15 October 1582 (day 0 means no date),
// so the result is 1 to kLastDay exactly for the real dates.
// day_number_of_real_date gives the round trip's result without taking the
// way back (calendar.h says why the two agree).
#include "datetext/datetext.h"

namespace temprix {
namespace {

day_t day_number_in_order(const char *text, char order) noexcept {
  const ScannedDate scanned = scan_date(text, order);
  // Text that ends before its third field names no date.
  if (scanned.fields_reached < 3) return 0;

  Parts parts = scanned.parts;
  if (parts.year < 0) return 0;
  if (parts.year < 100) {
    parts.year = static_cast<part_t>(parts.year + base_year());  // <= 9999
  } else if (parts.year < 1000) {
    parts.year = static_cast<part_t>(parts.year + 1000);  // "993" is 1993
  }

  return day_number_of_real_date(parts.month, parts.day, parts.year);
}

}  // namespace

// TOJUL reads the order letter alone: no copy of the whole state.
day_t day_number_from_text(const char *text) noexcept {
  return day_number_in_order(text, format_order_for_use());
}

day_t day_number_from_text(const char *text, const FormatState &format) noexcept {
  return day_number_in_order(text, format.order);
}

}  // namespace temprix
