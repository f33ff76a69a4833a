// Mapping a locale's D_FMT text to short-date settings (see
// locale_pattern.h for the accepted forms).  Pure: no shared state, no
// allocation, no OS service.
#include "platform/linux/locale_pattern.h"

#include <cstring>

namespace temprix::platform {
namespace {

// One field conversion: the pattern letters it stands for, and which of
// day (0), month (1) and year (2) it is.
struct Field {
  const char *letters;
  int which;
};

// Reads the conversion at `p` (which points at '%'), moving `p` past it.
// Returns false for any conversion that is not one field of the table.
bool read_field(const char *&p, Field &field) noexcept {
  const char c = p[1];
  if (c == '-') {
    if (p[2] == 'd') field = {"d", 0};
    else if (p[2] == 'm') field = {"M", 1};
    else return false;
    p += 3;
    return true;
  }
  switch (c) {
    case 'd': field = {"dd", 0}; break;
    case 'e': field = {"d", 0}; break;
    case 'm': field = {"MM", 1}; break;
    case 'y': field = {"yy", 2}; break;
    case 'Y': field = {"yyyy", 2}; break;
    default: return false;
  }
  p += 2;
  return true;
}

// A character that can stand between fields: printable ASCII, and not one
// that would read as part of a field or of a conversion.
bool is_separator(char c) noexcept {
  const bool printable = c >= ' ' && c <= '~';
  const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                     (c >= 'A' && c <= 'Z');
  return printable && !alnum && c != '%';
}

void set(ShortDateSettings &out, const char *pattern, char separator) noexcept {
  out = ShortDateSettings{};
  std::memcpy(out.pattern, pattern, std::strlen(pattern));  // <= 10 chars
  out.separator[0] = separator;
}

}  // namespace

bool short_date_from_d_fmt(const char *d_fmt, ShortDateSettings &out) noexcept {
  if (d_fmt == nullptr) return false;
  if (std::strcmp(d_fmt, "%D") == 0) {
    set(out, "MM/dd/yy", '/');
    return true;
  }
  if (std::strcmp(d_fmt, "%F") == 0) {
    set(out, "yyyy-MM-dd", '-');
    return true;
  }

  // Three fields of at most 4 letters and two separators: 14 characters.
  char pattern[16] = {};
  std::size_t length = 0;
  char separator = '\0';
  bool seen[3] = {false, false, false};
  const char *p = d_fmt;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (!is_separator(*p) || (separator != '\0' && *p != separator))
        return false;
      separator = *p;
      pattern[length++] = *p++;
    }
    Field field{};
    if (*p != '%' || !read_field(p, field) || seen[field.which]) return false;
    seen[field.which] = true;
    const std::size_t n = std::strlen(field.letters);
    std::memcpy(pattern + length, field.letters, n);
    length += n;
  }
  if (*p != '\0') return false;  // text after the third field
  set(out, pattern, separator);
  return true;
}

}  // namespace temprix::platform
