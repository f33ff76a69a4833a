// A date format as a value (DateFormat): the format a caller's pattern
// names, under the one rule every way in uses to validate a pattern
// (temprix_format_init).  Pure.  (The shared settings as one such value,
// temprix_format_current's: format_state.cpp.)
//
// The rule, as temprix.h states it: three fields joined by one separator,
// each one letter repeated, the letters M, d and y in the order M-d-y,
// d-M-y or y-M-d, of widths M|MM, d|dd, yy|yyyy; the separator one
// printable ASCII character that is neither a letter nor a digit.  Every
// such pattern is at most 10 characters, so the profile read's cut to 11
// never applies, and build_format_state gives it one of the output formats
// "%d" / "%02d" twice and "%02d" / "%4d" once, joined by the separator.
#include <cstring>

#include "datetext/datetext.h"

namespace temprix {
namespace {

constexpr std::int16_t kDefaultFirstYear = 1900;  // the base year at load

constexpr bool is_field_letter(char c) noexcept { return c == 'M' || c == 'd' || c == 'y'; }

// Space and ASCII punctuation: never read as a digit by the scanner, never
// taken for a field letter, printed as itself (the library's print keeps
// even '%' literal).
constexpr bool is_separator(char c) noexcept {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  const bool digit = c >= '0' && c <= '9';
  return c >= ' ' && c <= '~' && !letter && !digit;
}

// One field: `width` copies of one field letter.  Whether that width is
// one the letter may have.
constexpr bool width_allowed(char letter, std::size_t width) noexcept {
  if (letter == 'y') return width == 2 || width == 4;
  return width == 1 || width == 2;
}

// The three fields of `pattern` split at `separator`: their letters, in
// order, or false when the pattern is not three such fields.
bool field_letters(const char *pattern, char separator, char (&letters)[3]) noexcept {
  const char *p = pattern;
  for (int k = 0; k < 3; ++k) {
    const char letter = *p;
    if (!is_field_letter(letter)) return false;  // an empty field, or another letter
    std::size_t width = 0;
    while (*p == letter) ++p, ++width;
    if (!width_allowed(letter, width)) return false;
    letters[k] = letter;
    const char end = k < 2 ? separator : '\0';
    if (*p != end) return false;  // another character inside the field, or a fourth field
    if (k < 2) ++p;
  }
  return true;
}

constexpr bool order_allowed(const char (&l)[3]) noexcept {
  return (l[0] == 'M' && l[1] == 'd' && l[2] == 'y') ||  // month, day, year
         (l[0] == 'd' && l[1] == 'M' && l[2] == 'y') ||  // day, month, year
         (l[0] == 'y' && l[1] == 'M' && l[2] == 'd');    // year, month, day
}

}  // namespace

bool date_format_of_pattern(const char *pattern, const char *separator, std::int16_t first_year,
                            DateFormat &out) noexcept {
  if (pattern == nullptr) return false;
  if (first_year == 0) first_year = kDefaultFirstYear;
  if (first_year < kFirstWindowYear || first_year > kLastWindowYear) return false;

  char sep = '\0';
  if (separator != nullptr) {
    if (separator[0] == '\0' || separator[1] != '\0') return false;  // one character
    sep = separator[0];
  } else {
    // The pattern's own: its first character that is no field letter.
    const char *p = pattern;
    while (is_field_letter(*p)) ++p;
    sep = *p;
  }
  if (!is_separator(sep)) return false;

  char letters[3];
  if (!field_letters(pattern, sep, letters) || !order_allowed(letters)) return false;

  const char separator_text[2] = {sep, '\0'};
  out = DateFormat{build_format_state(pattern, separator_text), first_year, {}};
  return true;
}

}  // namespace temprix
