// Checking the SQL functions' arguments: what counts as date text, as a
// day number and as a format, and the error for anything else.  No state.
#include <cstdio>
#include <cstring>

#include "extension.h"

namespace temprix_sqlite {

const char *type_name(sqlite3_value *value) noexcept {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

bool day_number_argument(sqlite3_context *context, sqlite3_value *value,
                         const char *function, std::int32_t *out) noexcept {
  char message[200];
  if (sqlite3_value_type(value) != SQLITE_INTEGER) {
    std::snprintf(message, sizeof message,
                  "%s(): expected a day number (an integer), got %s; "
                  "CAST(x AS INTEGER) converts",
                  function, type_name(value));
    sqlite3_result_error(context, message, -1);
    return false;
  }
  const sqlite3_int64 n = sqlite3_value_int64(value);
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

const char *text_argument(sqlite3_context *context, sqlite3_value *value,
                          const char *function, int *length) noexcept {
  if (sqlite3_value_type(value) != SQLITE_TEXT) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "%s(): expected date text, got %s; CAST(x AS TEXT) converts", function,
                  type_name(value));
    sqlite3_result_error(context, message, -1);
    return nullptr;
  }
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  if (text == nullptr) {  // out of memory while converting the encoding
    sqlite3_result_error_nomem(context);
    return nullptr;
  }
  *length = sqlite3_value_bytes(value);
  return text;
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
