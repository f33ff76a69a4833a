// Splitting date text into three numbers (the scanner behind TOJUL).  Reads
// only the order letter it is given; keeps no state.
//
// A field is the run of ASCII digits at the current position, cut to its
// first 10; one character of any kind after it ends the field and is
// skipped.  So a separator plays no part ("12/25/93" and "12-25-93" read
// alike), a leading non-digit makes an empty first field, and an 11th digit
// is the end of a field.  A field's value is its decimal value modulo 65536
// read as a signed 16-bit number; an empty field is 0.
#include "datetext/datetext.h"

namespace temprix {
namespace {

constexpr int kFieldDigits = 10;

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

ScannedDate scan_date(const char *text, char order) noexcept {
  ScannedDate result;
  if (text == nullptr) return result;

  part_t field[3] = {0, 0, 0};
  int k = 0;
  for (; k < 3 && *text != '\0'; ++k) {
    std::uint32_t value = 0;  // kept modulo 65536, so it never overflows
    for (int n = 0; n < kFieldDigits && is_digit(*text); ++n, ++text)
      value = (value * 10u + static_cast<std::uint32_t>(*text - '0')) & 0xFFFFu;
    if (*text != '\0') ++text;
    field[k] = static_cast<part_t>(static_cast<std::uint16_t>(value));
  }
  result.fields_reached = k;

  switch (order) {
    case 'M': result.parts = {field[0], field[1], field[2]}; break;
    case 'd': result.parts = {field[1], field[0], field[2]}; break;
    default: result.parts = {field[1], field[2], field[0]}; break;
  }
  return result;
}

}  // namespace temprix
