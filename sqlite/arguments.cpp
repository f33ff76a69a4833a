// Checking the SQL functions' arguments: what counts as date text, as a
// day number and as a format, and the error for anything else.  No state.
#include <cstdio>
#include <cstring>

#include "extension.h"

namespace temprix_sqlite {

// Gives string literals, so a caller may keep the pointer and never frees it.
const char *type_name(sqlite3_value *value) noexcept {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    // SQLITE_NULL is the type that lands here.
    default: return "NULL";
  }
}

bool day_number_argument(sqlite3_context *context, sqlite3_value *value,
                         const char *function, std::int32_t *out) noexcept {
  char message[200];
  // Tests the stored type before reading, because sqlite3_value_int64 would coerce: 5.0 and '5'
  // are both refused, not read as 5.
  if (sqlite3_value_type(value) != SQLITE_INTEGER) {
    std::snprintf(message, sizeof message,
                  "%s(): expected a day number (an integer), got %s; "
                  "CAST(x AS INTEGER) converts",
                  function, type_name(value));
    // SQLite copies the message, so the stack buffer may go; -1 means up to the NUL.
    sqlite3_result_error(context, message, -1);
    return false;
  }
  const sqlite3_int64 n = sqlite3_value_int64(value);
  // Checked in 64 bits, before the cast: 2147483648 is refused, where narrowing first would give
  // -2147483648.
  if (n < INT32_MIN || n > INT32_MAX) {
    std::snprintf(message, sizeof message,
                  "%s(): %lld is out of the range of day numbers (32-bit signed)", function,
                  static_cast<long long>(n));
    sqlite3_result_error(context, message, -1);
    return false;
  }
  *out = static_cast<std::int32_t>(n);
  return true;
}

namespace {

// The length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong
// form, no surrogate, nothing past U+10FFFF), its code point in *c; 0 when
// there is none.  Reads no byte past the first that breaks the sequence, so
// never past the NUL that ends SQLite's text.
int utf8_sequence(const unsigned char *p, std::uint32_t *c) noexcept {
  const unsigned b = p[0];
  int n = 0;
  std::uint32_t min = 0;
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2, min = 0x80, *c = b & 0x1f;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3, min = 0x800, *c = b & 0x0f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4, min = 0x10000, *c = b & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xc0) != 0x80) return 0;
    *c = (*c << 6) | (p[i] & 0x3f);
  }
  if (*c < min || *c > 0x10ffff || (*c >= 0xd800 && *c <= 0xdfff)) return 0;
  return n;
}

}  // namespace

bool DateText::read(const char *utf8, int bytes) noexcept {
  const auto *p = reinterpret_cast<const unsigned char *>(utf8);
  const auto size = static_cast<std::size_t>(bytes);
  text = utf8, length = bytes;
  // Well-formed, with a character beyond ASCII?  And one beyond latin-1?
  bool beyond_ascii = false, beyond_latin1 = false;
  for (std::size_t i = 0; i < size;) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t c = 0;
    const int n = utf8_sequence(p + i, &c);
    if (n == 0) return true;  // not UTF-8: the bytes as they are
    beyond_ascii = true;
    beyond_latin1 |= c > 0xff;
    i += static_cast<std::size_t>(n);
  }
  if (!beyond_ascii) return true;
  if (beyond_latin1) {
    text = "", length = 0;
    return true;
  }
  char *out = small_;
  if (size + 1 > sizeof small_) {
    heap_ = static_cast<char *>(sqlite3_malloc64(size + 1));
    if (heap_ == nullptr) return false;
    out = heap_;
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < size; ++k) {
    if (p[i] < 0x80) {
      out[k] = static_cast<char>(p[i++]);
    } else {  // two bytes: U+0080 to U+00FF
      out[k] = static_cast<char>(((p[i] & 0x03) << 6) | (p[i + 1] & 0x3f));
      i += 2;
    }
  }
  out[k] = '\0';
  text = out, length = static_cast<int>(k);  // k < size <= INT_MAX
  return true;
}

bool text_argument(sqlite3_context *context, sqlite3_value *value, const char *function,
                   DateText *out) noexcept {
  if (sqlite3_value_type(value) != SQLITE_TEXT) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "%s(): expected date text, got %s; CAST(x AS TEXT) converts", function,
                  type_name(value));
    sqlite3_result_error(context, message, -1);
    return false;
  }
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  // nullptr: out of memory while converting the encoding
  if (text == nullptr || !out->read(text, sqlite3_value_bytes(value))) {
    sqlite3_result_error_nomem(context);
    return false;
  }
  return true;
}

const char kPatternRule[] =
    "a pattern is three fields, M or MM, d or dd, yy or yyyy, in the order M-d-y, d-M-y "
    "or y-M-d, joined by one space or punctuation character, e.g. 'dd.MM.yyyy'";

bool format_argument(sqlite3_context *context, sqlite3_value *pattern, sqlite3_value *first_year,
                     const char *function, temprix_format *out) noexcept {
  char message[400];
  std::int16_t year = 0;  // temprix_format_init's 1900 window
  if (first_year != nullptr) {
    if (sqlite3_value_type(first_year) != SQLITE_INTEGER) {
      std::snprintf(message, sizeof message,
                    "%s(): expected a first year (an integer) for the window, got %s", function,
                    type_name(first_year));
      sqlite3_result_error(context, message, -1);
      return false;
    }
    // Checked at 64 bits: a narrowing first would take 67436 for 1900.
    const sqlite3_int64 y = sqlite3_value_int64(first_year);
    if (y < kFirstYearMin || y > kFirstYearMax) {
      std::snprintf(message, sizeof message, "%s(): the first year must be 1500 to 9900, not %lld",
                    function, static_cast<long long>(y));
      sqlite3_result_error(context, message, -1);
      return false;
    }
    year = static_cast<std::int16_t>(y);  // in [1500, 9900]
  }
  if (sqlite3_value_type(pattern) != SQLITE_TEXT) {
    std::snprintf(message, sizeof message, "%s(): expected a pattern (text), got %s", function,
                  type_name(pattern));
    sqlite3_result_error(context, message, -1);
    return false;
  }
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(pattern));
  if (text == nullptr) {
    sqlite3_result_error_nomem(context);
    return false;
  }
  // The C function reads up to a NUL: "dd.MM.yyyy" and a NUL and more
  // would be read as "dd.MM.yyyy".  Such a pattern is refused here.
  const bool whole = std::strlen(text) == static_cast<std::size_t>(sqlite3_value_bytes(pattern));
  if (!whole || temprix_format_init(out, text, nullptr, year) != 0) {
    std::snprintf(message, sizeof message, "%s(): the pattern '%.40s' names no date (%s)",
                  function, text, kPatternRule);
    sqlite3_result_error(context, message, -1);
    return false;
  }
  return true;
}

}  // namespace temprix_sqlite
