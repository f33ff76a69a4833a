// The SQLite extension's shared parts: the SQLite API table (filled by the
// entry point in entry.cpp) and the two halves that register functions.
// Uses only the library's public header; the library's settings are process-
// wide, so every connection that loaded the extension shares them.
#pragma once

#include <sqlite3ext.h>

#include <cstdint>

#include "temprix.h"

SQLITE_EXTENSION_INIT3

namespace temprix_sqlite {

// The two-digit-year windows SQL accepts, as temprix_set_year_window takes
// them: [first_year, first_year + 99] for a first year in [1500, 9900].
// (The C API's 0 for "the 1900 window" is no value in SQL, where the window
// argument is left out instead.)
constexpr sqlite3_int64 kFirstYearMin = 1500, kFirstYearMax = 9900;

// tojul, tojul_strict, lastday, todate, todate_iso, dayname.
int register_conversions(sqlite3 *db) noexcept;

// tojul(text, pattern [, first_year]), tojul_strict(text, pattern [,
// first_year]), todate(day, pattern): the forms that take their format as
// arguments and read no setting.
int register_per_call(sqlite3 *db) noexcept;

// temprix_set.
int register_settings(sqlite3 *db) noexcept;

// The argument as a day number: true with *out set for an INTEGER in the
// 32-bit range; otherwise sets an SQL error naming `function` and gives
// false.  The caller has handled NULL.
bool day_number_argument(sqlite3_context *context, sqlite3_value *value,
                         const char *function, std::int32_t *out) noexcept;

// The argument as date text: its bytes for a TEXT value (NUL-ended, as
// SQLite keeps text), with the length in *length; otherwise sets an SQL
// error naming `function` and gives nullptr.  The caller has handled NULL.
const char *text_argument(sqlite3_context *context, sqlite3_value *value,
                          const char *function, int *length) noexcept;

// The format named by a pattern argument and, unless first_year is nullptr,
// a first-year argument (omitted: the 1900 window): true with *out set;
// otherwise sets an SQL error naming `function` and gives false.  Refused:
// a pattern that is not TEXT or holds a NUL, one that temprix_format_init
// says names no date, a first year that is not an INTEGER of 1500 to 9900.
// The caller has handled NULL.
bool format_argument(sqlite3_context *context, sqlite3_value *pattern, sqlite3_value *first_year,
                     const char *function, temprix_format *out) noexcept;

// What a pattern that names no date is told: the rule temprix_format_init
// applies, in a sentence.
extern const char kPatternRule[];

// "an integer", "a real number", "text", "a blob": the value's type in a
// message.
const char *type_name(sqlite3_value *value) noexcept;

}  // namespace temprix_sqlite
