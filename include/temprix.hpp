// temprix.hpp - a header-only C++ layer over temprix.h, for C++17 and later.
// Date text goes in as std::string_view and comes out as std::string, so no
// caller sizes a buffer; "no date" is std::nullopt instead of a 0.
//
// Each function makes one C call (DAYNAMEEX: one per doubling of its
// buffer, see there) and means exactly what that call means: the same
// shared short-date settings and two-digit-year window, the same accepted
// texts, the same printed text.  Nothing is computed here.  The only memory allocated
// is that of the std::string returned.
//
//   temprix::parse_date("12/25/93")          == 150186
//   temprix::parse_date("2/30/93")           == std::nullopt
//   temprix::format_date(150186)             == "12/25/93"
//   temprix::format_date(1, 5, 2005)         == "01/05/05"
//   temprix::day_name(150186)                == "Saturday"
//   temprix::last_day_of_month("2/1/93")     == {149886, "02/28/93"}
//   temprix::set_base_century(20)            == 19   (at load)
//   temprix::parse_date_strict("12/25/93x")  == std::nullopt  (Linux only)
//   temprix::set_year_window(1950)           == true          (Linux only)
//   temprix::format_date_as(150186, "dd.MM.yyyy", ".") == "25.12.1993"  (Linux only)
//   temprix::date_format::from_pattern("dd.MM.yyyy")->parse("25.12.1993") == 150186
//                                                                       (Linux only)
//   (results with the default settings "MM/dd/yy" and "/")
#ifndef TEMPRIX_HPP
#define TEMPRIX_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "temprix.h"

namespace temprix {
// The library's own C++ functions are in namespace temprix as well, and a
// program linked with the static library holds them; the inline namespace
// gives this header's functions mangled names of their own, so the two
// can never be taken for each other at link time.
inline namespace cxx_v1 {

using day_t = temprix_day_t;    // day number: 0 = Friday 15 October 1582
using part_t = temprix_part_t;  // month [1:12], day [1:31] or full year

// Nothing after the 32nd character of a text changes what TOJUL returns: it
// reads three fields, each at most 10 digits and the one character that
// ends it, and the end of the third field is only skipped.  So a longer
// view is cut to this length before it is handed over.
inline constexpr std::size_t date_text_read_max = 3 * (10 + 1) - 1;

// A buffer for date text going in and out: room for the characters TOJUL
// reads and for anything STRDATE can print, each with its NUL.
inline constexpr std::size_t date_text_buffer_size =
    date_text_read_max + 1 > TEMPRIX_DATE_TEXT_MAX ? date_text_read_max + 1
                                                   : TEMPRIX_DATE_TEXT_MAX;

namespace detail {

// Copies the part of `text` that TOJUL reads into `buffer` and ends it with
// a NUL.  A NUL inside the view ends the text there, as it would in C.
inline void copy_date_text(std::string_view text,
                           char (&buffer)[date_text_buffer_size]) noexcept {
  const std::size_t n =
      text.size() < date_text_read_max ? text.size() : date_text_read_max;
  for (std::size_t i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = '\0';
}

}  // namespace detail

// The day number of date text in the current short-date settings, as TOJUL
// reads it: 1 to TEMPRIX_LAST_DAY, or std::nullopt where TOJUL gives 0 (no
// real date).  The view need not end in a NUL.
[[nodiscard]] inline std::optional<day_t> parse_date(std::string_view text) noexcept {
  char buffer[date_text_buffer_size];
  detail::copy_date_text(text, buffer);
  const day_t n = TOJUL(buffer);
  if (n == 0) return std::nullopt;
  return n;
}

// The date of a day number printed in the short-date format (TODATE); the
// empty string for a day number outside [0, TEMPRIX_LAST_DAY].
[[nodiscard]] inline std::string format_date(day_t day_number) {
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  TODATE(buffer, day_number);
  return std::string(buffer);
}

// Month, day and year printed in the short-date format (STRDATE), any
// values, unvalidated: format_date(100, 5, 1993) == "100/05/93".
[[nodiscard]] inline std::string format_date(part_t month, part_t day, part_t year) {
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  STRDATE(buffer, month, day, year);
  return std::string(buffer);
}

// The English weekday name (DAYNAME), owned by the library; empty for a
// day number of 0 or less.
[[nodiscard]] inline std::string_view day_name(day_t day_number) noexcept {
  return std::string_view(DAYNAME(day_number));
}

// The last day of the month named by a date text (LASTDAYOFMONTH): its day
// number and its text in the output format ("2/1/93" gives 149886 and
// "02/28/93"), or std::nullopt when TOJUL rejects the text.
struct month_end {
  day_t day_number = 0;
  std::string text;
};

[[nodiscard]] inline std::optional<month_end> last_day_of_month(std::string_view text) {
  char buffer[date_text_buffer_size];
  detail::copy_date_text(text, buffer);
  const day_t n = LASTDAYOFMONTH(buffer);
  if (n == 0) return std::nullopt;
  return month_end{n, std::string(buffer)};
}

// The weekday name from the string table of `instance` (DAYNAMEEX): string
// base_id + DAYOFWEEK(day_number); empty for a missing string and for a
// day number of 0 or less.  The name is read straight into the returned
// string; a name that fills the buffer is read again into one twice the
// size, up to the largest capacity DAYNAMEEX takes (32767, so at most
// 32766 characters).
[[nodiscard]] inline std::string day_name_from_strings(const void *instance,
                                                       std::int16_t base_id,
                                                       day_t day_number) {
  constexpr std::int16_t kMaxCapacity = INT16_MAX;
  std::string name;
  std::int16_t capacity = 32;  // room for the weekday names of most languages
  for (;;) {
    name.resize(static_cast<std::size_t>(capacity));
    const std::int16_t n =
        DAYNAMEEX(instance, base_id, name.data(), capacity, day_number);  // [0, capacity - 1]
    if (n < capacity - 1 || capacity == kMaxCapacity) {
      name.resize(static_cast<std::size_t>(n > 0 ? n : 0));
      return name;
    }
    capacity = capacity > kMaxCapacity / 2 ? kMaxCapacity
                                           : static_cast<std::int16_t>(capacity * 2);
  }
}

// Moves two-digit years into the century given, 15 to 99 (SETBASEYEAR),
// and returns the century they fell into before; std::nullopt, with
// nothing changed, for any other century.
inline std::optional<std::int16_t> set_base_century(std::int16_t century) noexcept {
  const std::int16_t previous = SETBASEYEAR(century);
  if (previous < 0) return std::nullopt;
  return previous;
}

// Reloads the short-date settings from the profile (INITDATE).
inline void reload_date_settings() noexcept { INITDATE(); }

#if !defined(_WIN32)
// The longest text that strict reading accepts: a month and a day of two
// digits, a year of five and two one-character separators.
inline constexpr std::size_t strict_date_text_max = 2 + 1 + 2 + 1 + 5;

// The day number of text of exactly the current form
// (temprix_tojul_strict): three runs of digits in the settings' order,
// joined by the separator, nothing before, between or after; std::nullopt
// for malformed text and for text that names no real date.  A view holding
// a NUL is malformed: what follows the NUL is text after the date, which C
// would not see.  Not in the Windows DLL.
[[nodiscard]] inline std::optional<day_t> parse_date_strict(std::string_view text) noexcept {
  if (text.size() > strict_date_text_max || text.find('\0') != std::string_view::npos)
    return std::nullopt;  // malformed
  char buffer[strict_date_text_max + 1];
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = text[i];
  buffer[text.size()] = '\0';
  const day_t n = temprix_tojul_strict(buffer);
  if (n == 0) return std::nullopt;
  return n;
}

// Reads two-digit years in [first_year, first_year + 99] from now on
// (temprix_set_year_window); false, with nothing changed, for a first year
// outside [1500, 9900].  Not in the Windows DLL.
inline bool set_year_window(std::int16_t first_year) noexcept {
  return temprix_set_year_window(first_year) == 0;
}

// The two-digit-year window's first year (temprix_year_window): 1900 at load.
inline std::int16_t year_window() noexcept { return temprix_year_window(); }

// A day number printed as format_date would print it under the pattern and
// separator given instead of the settings (temprix_todate_as), which are
// neither read nor changed; "" outside [0, TEMPRIX_LAST_DAY].  Only the
// first 11 characters of the pattern and the first of the separator count,
// as in C; a NUL inside a view ends it.  Not in the Windows DLL.
//   temprix::format_date_as(150186, "dd.MM.yyyy", ".") == "25.12.1993"
[[nodiscard]] inline std::string format_date_as(day_t day_number, std::string_view pattern,
                                                std::string_view separator) {
  char pattern_text[11 + 1] = {}, separator_text[1 + 1] = {};
  pattern = pattern.substr(0, 11);
  separator = separator.substr(0, 1);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern_text[i] = pattern[i];
  for (std::size_t i = 0; i < separator.size(); ++i) separator_text[i] = separator[i];
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  temprix_todate_as(buffer, day_number, pattern_text, separator_text);
  return std::string(buffer);
}

// A date format held as a value (temprix_format): parses and prints under
// its own pattern, separator and two-digit-year window, never reading or
// changing the shared settings, so it may be used from any thread.  Fixed
// size, copyable, no allocation.  Not in the Windows DLL.
//   auto f = temprix::date_format::from_pattern("dd.MM.yyyy");
//   f->parse("25.12.1993") == 150186      f->format(150186) == "25.12.1993"
class date_format {
 public:
  // The format of a pattern that names a date (temprix_format_init: the
  // rule is in temprix.h); std::nullopt for any other pattern, a bad
  // separator or a window outside [1500, 9900] (0: the 1900 window).  No
  // pattern of more than 10 characters names a date; a NUL inside a view
  // ends it, as in C.
  [[nodiscard]] static std::optional<date_format> from_pattern(
      std::string_view pattern, std::optional<char> separator = std::nullopt,
      std::int16_t first_year = 0) noexcept {
    pattern = pattern.substr(0, pattern.find('\0'));
    constexpr std::size_t kLongest = 10;  // "yyyy-MM-dd"
    if (pattern.size() > kLongest) return std::nullopt;
    char pattern_text[kLongest + 1] = {};
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern_text[i] = pattern[i];
    const char separator_text[2] = {separator.value_or('\0'), '\0'};
    date_format f;
    if (temprix_format_init(&f.format_, pattern_text, separator ? separator_text : nullptr,
                            first_year) != 0)
      return std::nullopt;
    return f;
  }

  // The shared settings and window as they are now (temprix_format_current).
  [[nodiscard]] static date_format current() noexcept {
    date_format f;
    temprix_format_current(&f.format_);
    return f;
  }

  // parse_date, parse_date_strict and format_date under this format.
  [[nodiscard]] std::optional<day_t> parse(std::string_view text) const noexcept {
    char buffer[date_text_buffer_size];
    detail::copy_date_text(text, buffer);
    const day_t n = temprix_tojul_with(&format_, buffer);
    if (n == 0) return std::nullopt;
    return n;
  }
  [[nodiscard]] std::optional<day_t> parse_strict(std::string_view text) const noexcept {
    if (text.size() > strict_date_text_max || text.find('\0') != std::string_view::npos)
      return std::nullopt;  // malformed, as parse_date_strict
    char buffer[strict_date_text_max + 1];
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = text[i];
    buffer[text.size()] = '\0';
    const day_t n = temprix_tojul_strict_with(&format_, buffer, nullptr);
    if (n == 0) return std::nullopt;
    return n;
  }
  [[nodiscard]] std::string format(day_t day_number) const {
    char buffer[TEMPRIX_DATE_TEXT_MAX];
    temprix_todate_with(&format_, buffer, day_number);
    return std::string(buffer);
  }

  // The C value, for the _with column functions.
  [[nodiscard]] const temprix_format &c_format() const noexcept { return format_; }

 private:
  date_format() noexcept = default;
  temprix_format format_{};
};
#endif

}  // inline namespace cxx_v1
}  // namespace temprix

#endif  // TEMPRIX_HPP
