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

// Date text as the library reads it, one byte a character.  SQL text is
// UTF-8, and the other ways in (Python, JavaScript) read a string's
// characters U+0000 to U+00FF as the bytes 0 to 255 (latin-1), so that
// "12" U+00B7 "25" U+00B7 "93" is three fields there.  Here too:
//   - text in ASCII, or that is not well-formed UTF-8 (the bytes of a
//     BLOB cast to TEXT, latin-1 bytes among them), is read as its bytes;
//   - well-formed UTF-8 is read as its characters: each of U+0000 to
//     U+00FF is one byte, and text with a character beyond names no date
//     (it is read as the empty text), as it does in Python and JavaScript.
// Holds the bytes when they differ from SQLite's (at most as many bytes as
// the UTF-8 text: each character beyond ASCII is two or more bytes there).
class DateText {
 public:
  DateText() = default;
  DateText(const DateText &) = delete;
  DateText &operator=(const DateText &) = delete;
  ~DateText() { sqlite3_free(heap_); }

  const char *text = nullptr;  // NUL-ended; NULs may come before `length`
  int length = 0;              // bytes, not counting the final NUL

  // Reads `utf8` (`bytes` long, NUL after them) as above; false when out of
  // memory.
  bool read(const char *utf8, int bytes) noexcept;

 private:
  char small_[256];
  char *heap_ = nullptr;
};

// The argument as date text (DateText above) for a TEXT value; otherwise
// sets an SQL error naming `function` and gives false.  The caller has
// handled NULL.
bool text_argument(sqlite3_context *context, sqlite3_value *value, const char *function,
                   DateText *out) noexcept;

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
