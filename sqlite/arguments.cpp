// Checking the SQL functions' arguments: what counts as date text and as a
// day number, and the error for anything else.  No state.
#include <cstdio>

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
  // Must precede sqlite3_value_bytes: this call may convert UTF-16 to UTF-8, and the length has to
  // count the converted bytes.
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  if (text == nullptr) {  // out of memory while converting the encoding
    sqlite3_result_error_nomem(context);
    return nullptr;
  }
  *length = sqlite3_value_bytes(value);
  // SQLite owns these bytes; lastday copies them before LASTDAYOFMONTH rewrites its argument.
  return text;
}

}  // namespace temprix_sqlite
