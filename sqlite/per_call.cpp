// The conversions that take their format as arguments: tojul(text, pattern
// [, first_year]), tojul_strict(text, pattern [, first_year]) and
// todate(day, pattern).  They call the library's _with functions, which read
// no setting, so the same arguments always give the same answer and SQLite
// may use them in an index, a generated column or a CHECK constraint.  No
// state; NULL in any argument gives NULL; the window left out is 1900 to
// 1999.
#include <cstring>

#include "extension.h"

namespace temprix_sqlite {
namespace {

bool any_null(int argc, sqlite3_value **argv) noexcept {
  for (int k = 0; k < argc; ++k)
    if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return true;
  return false;
}

// The format of arguments 1 and, when given, 2.
bool format_of(sqlite3_context *context, int argc, sqlite3_value **argv, const char *function,
               temprix_format *out) noexcept {
  return format_argument(context, argv[1], argc > 2 ? argv[2] : nullptr, function, out);
}

// temprix_tojul_with: text up to its first NUL, as tojul(text).
void tojul(sqlite3_context *context, int argc, sqlite3_value **argv) {
  if (any_null(argc, argv)) return;  // NULL result
  int length = 0;
  const char *text = text_argument(context, argv[0], "tojul", &length);
  temprix_format f;
  if (text == nullptr || !format_of(context, argc, argv, "tojul", &f)) return;
  sqlite3_result_int(context, temprix_tojul_with(&f, text));
}

// temprix_tojul_strict_with: text with a NUL inside is not of the form, as
// in tojul_strict(text).
void tojul_strict(sqlite3_context *context, int argc, sqlite3_value **argv) {
  if (any_null(argc, argv)) return;
  int length = 0;
  const char *text = text_argument(context, argv[0], "tojul_strict", &length);
  temprix_format f;
  if (text == nullptr || !format_of(context, argc, argv, "tojul_strict", &f)) return;
  const bool whole = std::strlen(text) == static_cast<std::size_t>(length);
  sqlite3_result_int(context, whole ? temprix_tojul_strict_with(&f, text, nullptr) : 0);
}

void todate(sqlite3_context *context, int argc, sqlite3_value **argv) {
  if (any_null(argc, argv)) return;
  std::int32_t n = 0;
  temprix_format f;
  if (!day_number_argument(context, argv[0], "todate", &n) ||
      !format_of(context, argc, argv, "todate", &f))
    return;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  const int16_t written = temprix_todate_with(&f, buffer, n);
  sqlite3_result_text(context, buffer, written, SQLITE_TRANSIENT);
}

struct Form {
  const char *name;
  int arguments;
  void (*call)(sqlite3_context *, int, sqlite3_value **);
};

constexpr Form kForms[] = {
    {"tojul", 2, tojul},        {"tojul", 3, tojul},  {"tojul_strict", 2, tojul_strict},
    {"tojul_strict", 3, tojul_strict}, {"todate", 2, todate},
};

}  // namespace

int register_per_call(sqlite3 *db) noexcept {
  for (const Form &f : kForms) {
    // Deterministic: the answer depends on the arguments alone.  Innocuous:
    // no side effect and nothing read but the arguments, so safe in the
    // schema of a database from elsewhere.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const int rc =
        sqlite3_create_function(db, f.name, f.arguments, flags, nullptr, f.call, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace temprix_sqlite
