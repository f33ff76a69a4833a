// Building the format state from a short-date pattern and separator: the
// field order, the print format for three numbers and the year digits.
// Pure; the shared copy lives in format_state.cpp.
#include <cstring>

#include "datetext/datetext.h"

namespace temprix {
namespace {

// Appends `piece` to the format if the whole piece fits the format's room.
// Once a piece has not fitted, nothing more is appended, so a format is
// always a prefix of the untruncated one that ends between pieces.
struct FormatBuilder {
  char *out;
  std::size_t length = 0;
  bool full = false;

  void append(const char *piece, std::size_t piece_length) noexcept {
    if (full || length + piece_length > kOutputFormatLength) {
      full = true;
      return;
    }
    std::memcpy(out + length, piece, piece_length);
    length += piece_length;
    out[length] = '\0';
  }
};

// Copies at most capacity - 1 characters of `from`; `to` is zeroed already.
void copy_cut(char *to, const char *from, std::size_t capacity) noexcept {
  for (std::size_t i = 0; i + 1 < capacity && from[i] != '\0'; ++i) to[i] = from[i];
}

}  // namespace

FormatState build_format_state(const char *pattern_in,
                               const char *separator_in) noexcept {
  FormatState s{};
  copy_cut(s.pattern, pattern_in, kPatternCapacity);
  copy_cut(s.separator, separator_in, kSeparatorCapacity);
  // The order letter, the pattern's first character, read once here.
  switch (s.pattern[0]) {
    case 'M': s.order = FieldOrder::month_day_year; break;
    case 'd': s.order = FieldOrder::day_month_year; break;
    default: s.order = FieldOrder::year_month_day; break;
  }
  s.year_digits = 2;

  FormatBuilder format{s.output_format};
  const std::size_t separator_length = std::strlen(s.separator);  // 0 or 1
  const char *p = s.pattern;
  while (*p != '\0') {
    // Only the length of a field decides its conversion; with no separator
    // the rest of the pattern is one field.
    const std::size_t n = std::strcspn(p, s.separator);
    if (n == 2) {
      format.append("%02d", 4);
    } else if (n == 1) {
      format.append("%d", 2);
    } else {
      // 0 or 3 and more letters: the year is printed whole.  The walk goes
      // on after the format is full, so any such field switches the digits.
      format.append("%4d", 3);
      s.year_digits = 4;
    }
    p += n;
    if (*p != '\0') {
      ++p;
      format.append(s.separator, separator_length);
    }
  }
  return s;
}

}  // namespace temprix
