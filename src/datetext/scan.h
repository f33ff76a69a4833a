// Splitting date text into three numbers (the scanner behind TOJUL), inline
// because TOJUL runs it on every call.  Reads only the order letter it is
// given; keeps no state.
//
// A field is the run of ASCII digits at the current position, cut to its
// first 10; one character of any kind after it ends the field and is
// skipped.  So a separator plays no part ("12/25/93" and "12-25-93" read
// alike), a leading non-digit makes an empty first field, and an 11th digit
// is the end of a field.  A field's value is its decimal value modulo 65536
// read as a signed 16-bit number; an empty field is 0.
#pragma once

#include <cstdint>

#include "calendar/calendar.h"

namespace temprix {

// The three fields of date text, assigned to month, day and year by the
// order letter, and how many fields the scan reached (0 to 3).
struct ScannedDate {
  Parts parts;
  int fields_reached = 0;
};

namespace scan_detail {

inline constexpr int kFieldDigits = 10;

// The digit's value, or more than 9 for any other character.
constexpr std::uint32_t digit(char c) noexcept {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0';
}

// Reads the field at p, where *p is not NUL: stores its value modulo 2^32
// (which keeps it modulo 65536) and returns where the next field begins.
// Every character read lies within the text: p[i + 1] is read only once
// p[i] is known to be a digit, so not the NUL.  The first four digits are
// unrolled, since date fields have one to four; longer runs go on in the
// loop.
constexpr const char *scan_field(const char *p, std::uint32_t &value) noexcept {
  const std::uint32_t d0 = digit(p[0]);
  if (d0 > 9) [[unlikely]] {
    value = 0;
    return p + 1;  // an empty field; the character ends it
  }
  const std::uint32_t d1 = digit(p[1]);
  if (d1 > 9) {
    value = d0;
    return p + 1 + (p[1] != '\0');
  }
  const char c2 = p[2];
  const std::uint32_t d2 = digit(c2);
  std::uint32_t v = d0 * 10 + d1;
  if (d2 > 9) [[likely]] {  // two digits: months, days, short years
    value = v;
    return p + 2 + (c2 != '\0');
  }
  const char c3 = p[3];
  const std::uint32_t d3 = digit(c3);
  v = v * 10 + d2;
  if (d3 > 9) {
    value = v;
    return p + 3 + (c3 != '\0');
  }
  v = v * 10 + d3;
  int n = 4;
  for (std::uint32_t d; n < kFieldDigits && (d = digit(p[n])) <= 9; ++n)
    v = v * 10 + d;  // wraps modulo 2^32 past 9 digits
  value = v;
  return p + n + (p[n] != '\0');  // the 11th character ends the field too
}

// The shapes that printed dates and most typed ones have, two-digit fields
// and a two- or four-digit last one: "12/25/93", "25.12.1993", "93-12-25".
// Reads the fields into f0, f1 and f2 and returns true for text of those
// shapes; reads nothing past a NUL and returns false for any other text,
// which scan_field then reads.  The separators may be any characters but
// digits and the NUL, as scan_field lets any one character end a field.
constexpr bool scan_common_shape(const char *p, std::uint32_t &f0, std::uint32_t &f1,
                                 std::uint32_t &f2) noexcept {
  const auto separator = [](char c) { return digit(c) > 9 && c != '\0'; };
  // Each test reads one character further, after the ones before it have
  // been found to be digits or separators, so none of them the NUL.
  if (!(digit(p[0]) <= 9 && digit(p[1]) <= 9 && separator(p[2]) && digit(p[3]) <= 9 &&
        digit(p[4]) <= 9 && separator(p[5]) && digit(p[6]) <= 9 && digit(p[7]) <= 9))
    return false;
  f0 = digit(p[0]) * 10 + digit(p[1]);
  f1 = digit(p[3]) * 10 + digit(p[4]);
  f2 = digit(p[6]) * 10 + digit(p[7]);
  if (digit(p[8]) > 9) return true;  // "12/25/93" and what may follow
  if (digit(p[9]) > 9 || digit(p[10]) <= 9) return false;  // 3 or 5+ digits
  f2 = f2 * 100 + digit(p[8]) * 10 + digit(p[9]);        // "12/25/1993"
  return true;
}

}  // namespace scan_detail

constexpr ScannedDate scan_date(const char *text, char order) noexcept {
  ScannedDate result;
  if (text == nullptr) return result;

  // The three fields, written out so that the values stay in registers.
  std::uint32_t f0 = 0, f1 = 0, f2 = 0;
  if (scan_detail::scan_common_shape(text, f0, f1, f2)) [[likely]] {
    result.fields_reached = 3;
  } else if (*text != '\0') {
    f0 = f1 = f2 = 0;
    text = scan_detail::scan_field(text, f0);
    result.fields_reached = 1;
    if (*text != '\0') {
      text = scan_detail::scan_field(text, f1);
      result.fields_reached = 2;
      if (*text != '\0') {
        scan_detail::scan_field(text, f2);
        result.fields_reached = 3;
      }
    }
  }

  const auto value = [](std::uint32_t field) {
    return static_cast<part_t>(static_cast<std::uint16_t>(field & 0xFFFFu));
  };
  switch (order) {
    case 'M': result.parts = {value(f0), value(f1), value(f2)}; break;
    case 'd': result.parts = {value(f1), value(f0), value(f2)}; break;
    default: result.parts = {value(f1), value(f2), value(f0)}; break;
  }
  return result;
}

}  // namespace temprix
