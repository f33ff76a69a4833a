// temprix_set(key, value): the library's settings from SQL, through the
// host API (the profile keys and INITDATE, the year window).  Writes the
// process-wide settings: every connection of the process sees the change.
#include <cstdio>
#include <cstring>

#include "extension.h"
#include "temprix.h"

namespace temprix_sqlite {
namespace {

// The limits are the library's: the profile read keeps 11 characters of the
// pattern and 1 of the separator; longer values are refused rather than cut.
constexpr std::size_t kPatternMax = 11, kSeparatorMax = 1;

void fail(sqlite3_context *context, const char *format, const char *a, const char *b = "") {
  char message[256];
  std::snprintf(message, sizeof message, format, a, b);
  sqlite3_result_error(context, message, -1);
}

// A profile key from a TEXT value (NULL removes it, so the default applies),
// then INITDATE; the result is the value in force.
void set_profile(sqlite3_context *context, sqlite3_value *value, const char *key,
                 const char *sql_key, std::size_t max, const char *fallback) {
  const char *text = nullptr;
  if (sqlite3_value_type(value) != SQLITE_NULL) {
    if (sqlite3_value_type(value) != SQLITE_TEXT)
      return fail(context, "temprix_set('%s'): expected text or NULL, got %s", sql_key,
                  type_name(value));
    text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (text == nullptr) return sqlite3_result_error_nomem(context);
    // The profile keeps text up to its first NUL: a NUL inside would cut it.
    if (std::strlen(text) != static_cast<std::size_t>(sqlite3_value_bytes(value)))
      return fail(context, "temprix_set('%s'): the value holds a NUL byte", sql_key);
    if (std::strlen(text) > max)
      return fail(context,
                  max == kPatternMax ? "temprix_set('%s'): a pattern has at most 11 characters"
                                     : "temprix_set('%s'): the separator is one character (or none)",
                  sql_key);
  }
  temprix_profile_set("intl", key, text);
  INITDATE();
  sqlite3_result_text(context, text != nullptr ? text : fallback, -1, SQLITE_TRANSIENT);
}

void set_year_window(sqlite3_context *context, sqlite3_value *value) {
  std::int16_t first_year = 1900;  // NULL: the window at load
  if (sqlite3_value_type(value) != SQLITE_NULL) {
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
      return fail(context, "temprix_set('year_window'): expected a first year (an integer) or NULL, got %s",
                  type_name(value));
    const sqlite3_int64 year = sqlite3_value_int64(value);
    if (year < 1500 || year > 9900) {
      char text[24];
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(year));
      return fail(context, "temprix_set('year_window', %s): the first year must be 1500 to 9900",
                  text);
    }
    first_year = static_cast<std::int16_t>(year);
  }
  temprix_set_year_window(first_year);  // in range: cannot fail
  sqlite3_result_int(context, temprix_year_window());
}

void temprix_set(sqlite3_context *context, int, sqlite3_value **argv) {
  const auto *key = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || key == nullptr)
    return fail(context, "temprix_set(): the key must be text (%s)",
                "short_date, date_separator or year_window");
  // The whole key, so that 'short_date' with a NUL and more after it is
  // no key at all rather than 'short_date'.
  const auto length = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
  const auto is = [&](const char *name) {
    return std::strlen(name) == length && std::memcmp(key, name, length) == 0;
  };
  if (is("short_date"))
    return set_profile(context, argv[1], "sShortDate", key, kPatternMax, "MM/dd/yy");
  if (is("date_separator"))
    return set_profile(context, argv[1], "sDate", key, kSeparatorMax, "/");
  if (is("year_window")) return set_year_window(context, argv[1]);
  fail(context, "temprix_set(): unknown key '%s' (keys: %s)", key,
       "short_date, date_separator, year_window");
}

}  // namespace

int register_settings(sqlite3 *db) noexcept {
  // A side effect on the whole process: only in SQL the application runs
  // itself, never from a trigger or view of a database it opened.
  return sqlite3_create_function(db, "temprix_set", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                 temprix_set, nullptr, nullptr);
}

}  // namespace temprix_sqlite
