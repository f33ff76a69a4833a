// The SQLite extension's shared parts: the SQLite API table (filled by the
// entry point in entry.cpp) and the two halves that register functions.
// Uses only the library's public header; the library's settings are process-
// wide, so every connection that loaded the extension shares them.
#pragma once

#include <sqlite3ext.h>

#include <cstdint>

SQLITE_EXTENSION_INIT3

namespace temprix_sqlite {

// tojul, tojul_strict, lastday, todate, todate_iso, dayname.
int register_conversions(sqlite3 *db) noexcept;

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

// "an integer", "a real number", "text", "a blob": the value's type in a
// message.
const char *type_name(sqlite3_value *value) noexcept;

}  // namespace temprix_sqlite
