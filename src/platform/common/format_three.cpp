// The library's own formatted print for exactly three 16-bit numbers, used
// on every target in place of a varargs printf (wsprintfA on Windows,
// snprintf elsewhere): the output format holds at most three conversions
// worth printing, and a separator such as '%' must be printed as itself,
// which a printf would read as a conversion.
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

}  // namespace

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
