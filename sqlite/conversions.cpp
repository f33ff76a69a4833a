// The conversion functions in SQL: tojul(text), tojul_strict(text),
// lastday(text), todate(day), todate_iso(day), dayname(day).  Each calls the
// C function of the same meaning and gives its answer; NULL gives NULL.
// Reads the library's settings (the short-date format, the year window).
#include <cstdio>
#include <cstring>

#include "extension.h"
#include "temprix.h"

namespace temprix_sqlite {
namespace {

// TOJUL: text up to its first NUL, as the C function sees it.
void tojul(sqlite3_context *context, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;  // NULL result
  DateText text;
  if (text_argument(context, argv[0], "tojul", &text))
    sqlite3_result_int(context, TOJUL(text.text));
}

// temprix_tojul_strict: text with a NUL inside is not of the form.
void tojul_strict(sqlite3_context *context, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  DateText text;
  if (!text_argument(context, argv[0], "tojul_strict", &text)) return;
  const bool whole = std::strlen(text.text) == static_cast<std::size_t>(text.length);
  sqlite3_result_int(context, whole ? temprix_tojul_strict(text.text) : 0);
}

// LASTDAYOFMONTH's day number (0 for text that names no date); the text it
// writes is todate() of that number.  LASTDAYOFMONTH rewrites its argument,
// so it gets a copy, in a buffer of at least TEMPRIX_DATE_TEXT_MAX bytes
// (the text may grow) and never shorter than the whole text (text after the
// third field is ignored, but a cut inside a long field would change it).
void lastday(sqlite3_context *context, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  DateText text;
  if (!text_argument(context, argv[0], "lastday", &text)) return;
  char small[256];
  static_assert(sizeof small >= TEMPRIX_DATE_TEXT_MAX);
  const auto size = static_cast<std::size_t>(text.length) + 1;  // [1, 2^31]
  char *buffer = small;
  if (size > sizeof small) {
    buffer = static_cast<char *>(sqlite3_malloc64(size));
    if (buffer == nullptr) {
      sqlite3_result_error_nomem(context);
      return;
    }
  }
  std::memcpy(buffer, text.text, size);  // the text and its NUL
  sqlite3_result_int(context, LASTDAYOFMONTH(buffer));
  if (buffer != small) sqlite3_free(buffer);
}

void todate(sqlite3_context *context, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::int32_t n = 0;
  if (!day_number_argument(context, argv[0], "todate", &n)) return;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  const int16_t written = TODATE(buffer, n);
  sqlite3_result_text(context, buffer, written, SQLITE_TRANSIENT);
}

// ISO 8601, year-month-day, for the day numbers TODATE prints (0 to
// TEMPRIX_LAST_DAY); '' for the others, as TODATE.  Years past 9999 take
// ISO 8601's expanded form, a sign and five digits ("+10000-01-01"), as
// the tool's --print iso writes them, so that every text sorts and reads
// back unambiguously.
void todate_iso(sqlite3_context *context, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::int32_t n = 0;
  if (!day_number_argument(context, argv[0], "todate_iso", &n)) return;
  if (n < 0 || n > TEMPRIX_LAST_DAY) {
    sqlite3_result_text(context, "", 0, SQLITE_STATIC);
    return;
  }
  temprix_part_t month = 0, day = 0, year = 0;
  _FROMJULIAN(&month, &day, &year, n);
  char buffer[16];  // "+32767-12-31" and a NUL
  const int written =
      year > 9999 ? std::snprintf(buffer, sizeof buffer, "+%05d-%02d-%02d", year, month, day)
                  : std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  sqlite3_result_text(context, buffer, written, SQLITE_TRANSIENT);
}

void dayname(sqlite3_context *context, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  std::int32_t n = 0;
  if (!day_number_argument(context, argv[0], "dayname", &n)) return;
  sqlite3_result_text(context, DAYNAME(n), -1, SQLITE_STATIC);
}

struct Function {
  const char *name;
  void (*call)(sqlite3_context *, int, sqlite3_value **);
  bool reads_settings;  // depends on the process's settings, so not deterministic
};

constexpr Function kFunctions[] = {
    {"tojul", tojul, true},        {"tojul_strict", tojul_strict, true},
    {"lastday", lastday, true},    {"todate", todate, true},
    {"todate_iso", todate_iso, false}, {"dayname", dayname, false},
};

}  // namespace

int register_conversions(sqlite3 *db) noexcept {
  for (const Function &f : kFunctions) {
    // A function that reads the settings may answer differently after
    // temprix_set, so SQLite must not treat it as deterministic (an index
    // on it would go stale); none of them has side effects.
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.reads_settings ? 0 : SQLITE_DETERMINISTIC);
    const int rc = sqlite3_create_function(db, f.name, 1, flags, nullptr, f.call, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace temprix_sqlite
