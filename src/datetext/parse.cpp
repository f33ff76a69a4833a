// Date text to a validated day number (TOJUL).  Reads the order letter and
// the two-digit-year window.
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

// The two-digit year in the window that starts at first_year (the base
// year), a three-digit one in 1000 to 1999, then the checks.
[[gnu::always_inline]] inline day_t day_number_of_parts(Parts parts,
                                                        std::int16_t first_year) noexcept {
  if (parts.year < 0) return 0;
  if (parts.year < 100) {
    parts.year = static_cast<part_t>(year_of_two_digits(parts.year, first_year));  // <= 9999
  } else if (parts.year < 1000) {
    parts.year = static_cast<part_t>(parts.year + 1000);  // "993" is 1993
  }
  return day_number_of_real_date(parts.month, parts.day, parts.year);
}

// Text of any shape.  Out of line, so that the common shapes below pay
// nothing for this path (no saved registers, no field count).
[[gnu::noinline]] day_t day_number_of_any_text(const char *text, FieldOrder order,
                                               std::int16_t first_year) noexcept {
  const ScannedDate scanned = scan_date(text, order);
  // Text that ends before its third field names no date.
  if (scanned.fields_reached < 3) return 0;
  return day_number_of_parts(scanned.parts, first_year);
}

// scan_known_shape gives scan_date's parts, with three fields, for the
// text it accepts, so both ways give the same result.
[[gnu::always_inline]] inline day_t day_number_in_order(const char *text, FieldOrder order,
                                                        std::int16_t first_year) noexcept {
  Parts parts;
  if (text != nullptr && scan_known_shape(text, order, parts)) [[likely]]
    return day_number_of_parts(parts, first_year);
  return day_number_of_any_text(text, order, first_year);
}

// The first call, which loads the settings.  Out of line, so that the
// calls after it save no registers around the load.
[[gnu::noinline, gnu::cold]] day_t day_number_after_first_load(const char *text) noexcept {
  return day_number_in_order(text, format_order_for_use(), base_year());
}

}  // namespace

// TOJUL reads the order letter alone: no copy of the whole state.
day_t day_number_from_text(const char *text) noexcept {
  if (!format_loaded_for_use()) [[unlikely]] return day_number_after_first_load(text);
  return day_number_in_order(text, loaded_format_order(), base_year());
}

day_t day_number_from_text(const char *text, const DateFormat &format) noexcept {
  return day_number_in_order(text, format.format.order, format.first_year);
}

day_t day_number_from_text(const char *text, ReadSettings settings) noexcept {
  return day_number_in_order(text, settings.order, settings.first_year);
}

ReadSettings read_settings_for_use() noexcept {
  return {format_order_for_use(), base_year()};
}

}  // namespace temprix
