// The library's own formatted print for exactly three 16-bit numbers, used
// on every target in place of a varargs printf (wsprintfA on Windows,
// snprintf elsewhere): the output format holds at most three conversions
// worth printing, and a separator such as '%' must be printed as itself,
// which a printf would read as a conversion.  The formats that short-date
// patterns make most ("%02d/%02d/%02d", "%02d.%02d.%4d", "%4d-%02d-%02d")
// are recognised whole and printed without interpreting them.  No shared
// state.
#include <bit>
#include <cstring>

#include "platform/platform.h"

namespace temprix::platform {
namespace {

// Writes `value` in decimal, padded on the left with `pad` to `width`
// characters (the sign counts in the width and precedes zero padding).
// Returns the characters written: at most max(width, 6).
std::size_t put_number(char *out, std::int16_t value, std::size_t width,
                       char pad) noexcept {
  char digits[6];
  std::size_t count = 0;
  std::int32_t magnitude = value < 0 ? -std::int32_t{value} : value;  // <= 32768
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const std::size_t length = count + (value < 0 ? 1 : 0);
  const std::size_t fill = width > length ? width - length : 0;

  std::size_t at = 0;
  if (pad == '0' && value < 0) out[at++] = '-';
  for (std::size_t i = 0; i < fill; ++i) out[at++] = pad;
  if (pad != '0' && value < 0) out[at++] = '-';
  while (count != 0) out[at++] = digits[--count];
  return at;
}

constexpr std::uint64_t word_of(const char (&text)[9]) noexcept {
  char bytes[8] = {};
  for (int i = 0; i < 8; ++i) bytes[i] = text[i];
  return __builtin_bit_cast(std::uint64_t, bytes);  // Emscripten 3.1.6's libc++ lacks std::bit_cast
}

// A format's first 16 bytes read as two words, compared under a mask.  In
// the pattern '?' is a separator (any byte but NUL, checked apart), '$' the
// NUL, '*' a byte after it, which plays no part; others stand for
// themselves.
struct Shape {
  std::uint64_t mask[2];
  std::uint64_t bits[2];
};
constexpr Shape shape_of(const char (&pattern)[17]) noexcept {
  Shape shape{};
  for (int w = 0; w < 2; ++w) {
    char mask[9] = {}, bits[9] = {};
    for (int i = 0; i < 8; ++i) {
      const char c = pattern[8 * w + i];
      const bool free = c == '?' || c == '*';
      mask[i] = free ? '\0' : static_cast<char>(0xFF);
      bits[i] = free || c == '$' ? '\0' : c;
    }
    shape.mask[w] = word_of(mask);
    shape.bits[w] = word_of(bits);
  }
  return shape;
}

constexpr Shape kTwoTwoTwo = shape_of("%02d?%02d?%02d$*");   // prints 8 characters
constexpr Shape kTwoTwoFour = shape_of("%02d?%02d?%4d$**");  // prints 10
constexpr Shape kFourTwoTwo = shape_of("%4d?%02d?%02d$**");  // prints 10

bool has_shape(const std::uint64_t (&words)[2], const Shape &shape) noexcept {
  return ((words[0] & shape.mask[0]) == shape.bits[0]) &
         ((words[1] & shape.mask[1]) == shape.bits[1]);
}

}  // namespace

ThreeShape three_shape_of(const char (&format)[20]) {
  std::uint64_t words[2];  // two loads of one word each
  std::memcpy(&words[0], format, 8);
  std::memcpy(&words[1], format + 8, 8);
  if (has_shape(words, kTwoTwoTwo) && format[4] != '\0' && format[9] != '\0')
    return {ThreeKind::kTwoTwoTwo, format[4], format[9], '\0'};
  if (has_shape(words, kTwoTwoFour) && format[4] != '\0' && format[9] != '\0')
    return {ThreeKind::kTwoTwoFour, format[4], format[9], '\0'};
  if (has_shape(words, kFourTwoTwo) && format[3] != '\0' && format[8] != '\0')
    return {ThreeKind::kFourTwoTwo, format[3], format[8], '\0'};
  return {ThreeKind::kOther, '\0', '\0', '\0'};
}

// The general loop on the format that `shape` stands for, rebuilt from the
// shape: the shape fixes every character of it up to its NUL.  Out of line
// and cold, so that the shapes' own printing saves no registers for it.
[[gnu::noinline, gnu::cold]] std::int16_t three_detail::format_three_rebuilt(
    char *buffer, ThreeShape shape, std::int16_t a, std::int16_t b, std::int16_t c) {
  const char *const first = shape.kind == ThreeKind::kFourTwoTwo ? "%4d" : "%02d";
  const char *const last = shape.kind == ThreeKind::kTwoTwoFour ? "%4d" : "%02d";
  char format[20] = {};
  std::size_t at = 0;
  for (const char *p = first; *p != '\0';) format[at++] = *p++;
  format[at++] = shape.first_separator;
  for (const char *p = "%02d"; *p != '\0';) format[at++] = *p++;
  format[at++] = shape.second_separator;
  for (const char *p = last; *p != '\0';) format[at++] = *p++;
  return format_three(buffer, format, a, b, c);
}

std::int16_t format_three_shaped(char *buffer, ThreeShape shape, std::int16_t a,
                                 std::int16_t b, std::int16_t c) {
  switch (shape.kind) {
    case ThreeKind::kTwoTwoTwo:
      return format_three_of_kind<ThreeKind::kTwoTwoTwo>(buffer, shape, a, b, c);
    case ThreeKind::kTwoTwoFour:
      return format_three_of_kind<ThreeKind::kTwoTwoFour>(buffer, shape, a, b, c);
    case ThreeKind::kFourTwoTwo:
      return format_three_of_kind<ThreeKind::kFourTwoTwo>(buffer, shape, a, b, c);
    case ThreeKind::kOther:
      break;
  }
  return three_detail::format_three_rebuilt(buffer, shape, a, b, c);
}

std::int16_t format_three_array(char *buffer, const char (&format)[20], std::int16_t a,
                                std::int16_t b, std::int16_t c) {
  const ThreeShape shape = three_shape_of(format);
  if (shape.kind != ThreeKind::kOther) return format_three_shaped(buffer, shape, a, b, c);
  return format_three(buffer, static_cast<const char *>(format), a, b, c);
}

std::int16_t format_three(char *buffer, const char *format, std::int16_t a,
                          std::int16_t b, std::int16_t c) {
  const std::int16_t values[3] = {a, b, c};
  int used = 0;
  std::size_t at = 0;
  for (const char *p = format; *p != '\0';) {
    std::size_t width = 0;
    char pad = ' ';
    std::size_t length = 0;  // of the conversion at p, 0 if none
    if (p[0] == '%') {
      if (p[1] == 'd') {
        length = 2;
      } else if (p[1] == '0' && p[2] == '2' && p[3] == 'd') {
        length = 4, width = 2, pad = '0';
      } else if (p[1] == '4' && p[2] == 'd') {
        length = 3, width = 4;
      }
    }
    if (length == 0) {
      buffer[at++] = *p++;
      continue;
    }
    if (used < 3) at += put_number(buffer + at, values[used], width, pad);
    ++used;
    p += length;
  }
  buffer[at] = '\0';
  return static_cast<std::int16_t>(at);
}

}  // namespace temprix::platform
