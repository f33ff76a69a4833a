// Strict reading of date text (temprix_tojul_strict and its reason): the
// text must have exactly the form of the current settings before TOJUL reads
// it.  Reads the format state (field order, separator, pattern) and the
// base year, once per call.
//
// The form: three runs of ASCII digits in the format's field order
// (month-day-year for 'M', day-month-year for 'd', year-month-day for any
// other), a month or day of 1 or 2 digits and a year of 1 to 5, joined by
// exactly the separator character, with nothing before, between or after.
// A pattern that does not contain its separator (an empty sDate among them)
// has no fields to join, so no text has its form.
#include <cstring>

#include "datetext/datetext.h"

namespace temprix {
namespace {

// A digit is what the scanner takes for one, so the two cannot disagree.
constexpr bool is_digit(char c) noexcept { return scan_detail::digit(c) <= 9; }

// Moves past a run of 1 to max_digits digits; false for none or too many.
bool skip_run(const char *&p, int max_digits) noexcept {
  int n = 0;
  while (is_digit(*p)) {
    if (++n > max_digits) return false;
    ++p;
  }
  return n > 0;
}

}  // namespace

bool strict_form_possible(const FormatState &format) noexcept {
  const char separator = format.separator[0];
  return separator != '\0' && std::strchr(format.pattern, separator) != nullptr;
}

bool has_strict_form(const char *text, const FormatState &format) noexcept {
  if (text == nullptr || !strict_form_possible(format)) return false;
  const char separator = format.separator[0];

  constexpr int kPartDigits = 2, kYearDigits = 5;
  const bool year_first = format.order == FieldOrder::year_month_day;
  const int widths[3] = {year_first ? kYearDigits : kPartDigits, kPartDigits,
                         year_first ? kPartDigits : kYearDigits};
  const char *p = text;
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && *p++ != separator) return false;
    if (!skip_run(p, widths[k])) return false;
  }
  return *p == '\0';
}

StrictSettings strict_settings_for_use() noexcept {
  // The same lazy load as TOJUL's, and one snapshot for the form check and
  // the read: with one each, an INITDATE on another thread in between would
  // check the form under one format and read the date under another.  The
  // published value holds the window too, so the two are of one moment.
  return current_date_format();
}

StrictReading read_strict(const char *text, const StrictSettings &settings) noexcept {
  if (!has_strict_form(text, settings.format)) return {0, StrictReason::malformed};
  const day_t n = day_number_from_text(text, ReadSettings{settings.format.order,
                                                          settings.first_year});
  return {n, n != 0 ? StrictReason::ok : StrictReason::not_a_date};
}

day_t day_number_from_strict_text(const char *text) noexcept {
  return read_strict(text, strict_settings_for_use()).day;
}

}  // namespace temprix
