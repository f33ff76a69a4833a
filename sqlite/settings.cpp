// temprix_set(key, value): the library's settings from SQL, through the
// host API (the profile keys and INITDATE, the year window).  Writes the
// process-wide settings: every connection of the process sees the change.
// Keeps the pattern it last wrote, since the extension's copy of the library
// reads no profile but the one written here: the pattern and separator in
// force always name a date (temprix_format_init's rule).
#include <cstdio>
#include <cstring>
#include <mutex>

#include "extension.h"
#include "temprix.h"

namespace temprix_sqlite {
namespace {

// The profile read keeps 11 characters of the pattern and 1 of the
// separator; longer values are refused rather than cut.
constexpr std::size_t kPatternMax = 11, kSeparatorMax = 1;
struct PatternText {
  char text[kPatternMax + 1];
};
constexpr PatternText kDefaultPattern{"MM/dd/yy"};
constexpr char kDefaultSeparator[] = "/";

// Held from the check of a new pattern to the INITDATE that loads it, so
// that two temprix_set calls on two threads cannot interleave their reads
// of pattern_in_force and their profile writes.
std::mutex settings_lock;
PatternText pattern_in_force = kDefaultPattern;  // guarded by settings_lock

void fail(sqlite3_context *context, const char *format, const char *a, const char *b = "",
          const char *c = "") {
  char message[400];
  std::snprintf(message, sizeof message, format, a, b, c);
  sqlite3_result_error(context, message, -1);
}

bool names_a_date(const char *pattern) noexcept {
  temprix_format f;
  return temprix_format_init(&f, pattern, nullptr, 0) == 0;
}

// The separator a pattern uses: its first character that is no field
// letter, as temprix_format_init takes it when given none.  For a pattern
// that names a date, the one character between its fields.
char separator_of(const char *pattern) noexcept {
  while (*pattern == 'M' || *pattern == 'd' || *pattern == 'y') ++pattern;
  return *pattern;
}

// Writes a pattern that names a date, with its separator, into the profile
// and loads them.  The caller holds settings_lock.
void put(const char *pattern) noexcept {
  const char separator[2] = {separator_of(pattern), '\0'};
  temprix_profile_set("intl", "sShortDate", pattern);
  temprix_profile_set("intl", "sDate", separator);
  INITDATE();
  std::snprintf(pattern_in_force.text, sizeof pattern_in_force.text, "%s", pattern);
}

// The TEXT argument (NULL gives `fallback`) of at most `max` characters,
// or nullptr with an SQL error set.
const char *text_value(sqlite3_context *context, sqlite3_value *value, const char *sql_key,
                       std::size_t max, const char *fallback) {
  if (sqlite3_value_type(value) == SQLITE_NULL) return fallback;
  if (sqlite3_value_type(value) != SQLITE_TEXT) {
    fail(context, "temprix_set('%s'): expected text or NULL, got %s", sql_key, type_name(value));
    return nullptr;
  }
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  if (text == nullptr) {
    sqlite3_result_error_nomem(context);
    return nullptr;
  }
  // The profile keeps text up to its first NUL: a NUL inside would cut it.
  if (std::strlen(text) != static_cast<std::size_t>(sqlite3_value_bytes(value))) {
    fail(context, "temprix_set('%s'): the value holds a NUL byte", sql_key);
    return nullptr;
  }
  if (std::strlen(text) > max) {
    fail(context,
         max == kPatternMax ? "temprix_set('%s'): a pattern has at most 11 characters"
                            : "temprix_set('%s'): the separator is one character",
         sql_key);
    return nullptr;
  }
  return text;
}

// The pattern, with the separator it uses; NULL restores "MM/dd/yy" and
// "/".  The result is the pattern in force.
void set_short_date(sqlite3_context *context, sqlite3_value *value) {
  const char *pattern = text_value(context, value, "short_date", kPatternMax, kDefaultPattern.text);
  if (pattern == nullptr) return;
  if (!names_a_date(pattern))
    return fail(context, "temprix_set('short_date', '%s'): the pattern names no date (%s)",
                pattern, kPatternRule);
  const std::lock_guard<std::mutex> hold(settings_lock);
  put(pattern);
  sqlite3_result_text(context, pattern, -1, SQLITE_TRANSIENT);
}

// A new separator goes into the pattern in force, in place of the one it
// uses ('dd.MM.yyyy' and '-' give 'dd-MM-yyyy'), so that the two always
// agree; NULL restores "/".  The result is the separator in force.
void set_date_separator(sqlite3_context *context, sqlite3_value *value) {
  const char *separator =
      text_value(context, value, "date_separator", kSeparatorMax, kDefaultSeparator);
  if (separator == nullptr) return;
  const std::lock_guard<std::mutex> hold(settings_lock);
  PatternText pattern = pattern_in_force;
  const char old[2] = {separator_of(pattern.text), '\0'};
  for (char &c : pattern.text)
    if (c == old[0]) c = separator[0];
  if (separator[0] == '\0' || !names_a_date(pattern.text))
    return fail(context,
                "temprix_set('date_separator', '%s'): the pattern '%s' needs a separator of one "
                "space or punctuation character in place of its '%s'",
                separator, pattern_in_force.text, old);
  put(pattern.text);
  sqlite3_result_text(context, separator, -1, SQLITE_TRANSIENT);
}

void set_year_window(sqlite3_context *context, sqlite3_value *value) {
  std::int16_t first_year = 1900;  // NULL: the window at load
  if (sqlite3_value_type(value) != SQLITE_NULL) {
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
      return fail(context, "temprix_set('year_window'): expected a first year (an integer) or NULL, got %s",
                  type_name(value));
    const sqlite3_int64 year = sqlite3_value_int64(value);
    if (year < kFirstYearMin || year > kFirstYearMax) {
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
  if (is("short_date")) return set_short_date(context, argv[1]);
  if (is("date_separator")) return set_date_separator(context, argv[1]);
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
