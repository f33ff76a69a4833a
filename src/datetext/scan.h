// Splitting date text into three numbers (the scanner behind TOJUL), inline
// because TOJUL runs it on every call.  Reads only the field order it is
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
#include "datetext/date_format.h"

namespace temprix {

// The three fields of date text, assigned to month, day and year by the
// field order, and how many fields the scan reached (0 to 3).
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
// which scan_narrow_shape or scan_fields then reads.  The separators may be
// any characters but digits and the NUL, as scan_field lets any one
// character end a field.
[[gnu::always_inline]] constexpr bool scan_common_shape(const char *p, std::uint32_t &f0, std::uint32_t &f1,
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

// The other shapes of typed dates: fields of one or two digits before a
// two- or four-digit last field, "1/5/93", "12/5/93", "1/25/1993".  The
// same contract as scan_common_shape, which covers the two-digit case
// first (its reads do not depend on one another, so it is the faster).
//
// Whether a field has one digit or two is taken as a number, not a branch:
// typed dates mix the two at random, and a branch on it would often be
// mispredicted.  The branches left test what nearly every such text passes
// (a digit, a separator), so they are predicted.
[[gnu::always_inline]] constexpr bool scan_narrow_shape(const char *p, std::uint32_t &f0, std::uint32_t &f1,
                                 std::uint32_t &f2) noexcept {
  const auto separator = [](char c) { return digit(c) > 9 && c != '\0'; };
  // A field of one or two digits at q followed by a separator.  Each
  // character is read after the one before it has been found to be a digit
  // or a separator, so not the NUL: q[1] after the digit q[0], and
  // q[1 + two], which is q[1] again for one digit and q[2] after the digit
  // q[1] for two.  With two in {0, 1}, the value is d0 for one digit and
  // d0 + 9 d0 + d1 = 10 d0 + d1 for two (the mask keeps d1, which is not a
  // digit's value for one digit, out of it).  The values stay in locals
  // until the end, so that they stay in registers.
  const std::uint32_t a0 = digit(p[0]);
  if (a0 > 9) return false;
  const std::uint32_t a1 = digit(p[1]);
  const std::uint32_t wide0 = a1 <= 9 ? 1u : 0u;
  if (!separator(p[1 + wide0])) return false;  // also rejects a third digit
  const std::uint32_t v0 = a0 + ((9 * a0 + a1) & (0u - wide0));
  const char *q = p + 2 + wide0;
  const std::uint32_t b0 = digit(q[0]);
  if (b0 > 9) return false;
  const std::uint32_t b1 = digit(q[1]);
  const std::uint32_t wide1 = b1 <= 9 ? 1u : 0u;
  if (!separator(q[1 + wide1])) return false;
  const std::uint32_t v1 = b0 + ((9 * b0 + b1) & (0u - wide1));
  q += 2 + wide1;
  // The last field, read as in scan_common_shape: q[0] follows a
  // separator, each later character a digit.
  if (digit(q[0]) > 9 || digit(q[1]) > 9) return false;
  std::uint32_t v2 = digit(q[0]) * 10 + digit(q[1]);
  if (digit(q[2]) <= 9) {
    if (digit(q[3]) > 9 || digit(q[4]) <= 9) return false;  // 3 or 5+ digits
    v2 = v2 * 100 + digit(q[2]) * 10 + digit(q[3]);         // "1/5/1993"
  }
  f0 = v0;
  f1 = v1;
  f2 = v2;
  return true;
}

// Text of any other shape, field by field: the three fields' values and
// how many fields the scan reached.  Out of line and cold, so that the
// compiler keeps this loop apart from the whole-shape reading instead of
// merging the two reads of the first characters, which costs the common
// shapes instructions and registers.
struct FieldValues {
  std::uint32_t field[3];
  int reached;
};
[[gnu::noinline, gnu::cold]] constexpr FieldValues scan_fields(const char *text) noexcept {
  FieldValues out = {{0, 0, 0}, 0};
  while (out.reached < 3 && *text != '\0')
    text = scan_field(text, out.field[out.reached++]);
  return out;
}

// The fields as month, day and year, in the format's order.  A field's value
// is kept modulo 65536 and read as a signed 16-bit number.
[[gnu::always_inline]] constexpr Parts parts_in_order(std::uint32_t f0, std::uint32_t f1, std::uint32_t f2,
                               FieldOrder order) noexcept {
  const auto value = [](std::uint32_t field) {
    return static_cast<part_t>(static_cast<std::uint16_t>(field & 0xFFFFu));
  };
  switch (order) {
    case FieldOrder::month_day_year: return {value(f0), value(f1), value(f2)};
    case FieldOrder::day_month_year: return {value(f1), value(f0), value(f2)};
    case FieldOrder::year_month_day: break;
  }
  return {value(f1), value(f2), value(f0)};  // year, month, day
}

}  // namespace scan_detail

// The whole-shape reading alone: for text of the shapes that
// scan_common_shape and scan_narrow_shape read, stores what scan_date gives
// as its parts (its fields_reached is 3 then) and returns true; returns
// false, with parts unchanged, for any other text, which scan_date then
// reads field by field.  text is not NULL.  TOJUL calls this first, so
// that the common shapes take no call and no bookkeeping of the
// field-by-field reading.
[[gnu::always_inline]] constexpr bool scan_known_shape(const char *text, FieldOrder order, Parts &parts) noexcept {
  // The three fields, written out so that the values stay in registers.
  std::uint32_t f0 = 0, f1 = 0, f2 = 0;
  if (!scan_detail::scan_common_shape(text, f0, f1, f2) &&
      !scan_detail::scan_narrow_shape(text, f0, f1, f2))
    return false;
  parts = scan_detail::parts_in_order(f0, f1, f2, order);
  return true;
}

constexpr ScannedDate scan_date(const char *text, FieldOrder order) noexcept {
  ScannedDate result;
  if (text == nullptr) return result;
  if (scan_known_shape(text, order, result.parts)) [[likely]] {
    result.fields_reached = 3;
    return result;
  }
  const scan_detail::FieldValues other = scan_detail::scan_fields(text);
  result.parts = scan_detail::parts_in_order(other.field[0], other.field[1], other.field[2], order);
  result.fields_reached = other.reached;
  return result;
}

}  // namespace temprix
