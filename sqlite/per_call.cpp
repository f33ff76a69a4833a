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

// A checked format, kept with the pattern argument, and the first year it
// was built for (0: none given).
struct Cached {
  temprix_format format;
  sqlite3_int64 first_year;
};

// The format of arguments 1 and, when given, 2; nullptr with an SQL error
// set.  A pattern written in the statement is checked and built once, not
// on every row (building costs as much as reading the text): the format is
// kept as the pattern argument's auxiliary data, which SQLite keeps across
// rows while that argument stays the same and drops when it changes.  The
// first year may change from row to row, so the kept format serves only the
// same one.
const temprix_format *format_of(sqlite3_context *context, int argc, sqlite3_value **argv,
                                const char *function, temprix_format *scratch) noexcept {
  sqlite3_value *first_year = argc > 2 ? argv[2] : nullptr;
  const bool plain_year =
      first_year == nullptr || sqlite3_value_type(first_year) == SQLITE_INTEGER;
  const sqlite3_int64 year = first_year != nullptr ? sqlite3_value_int64(first_year) : 0;
  const auto *kept = static_cast<const Cached *>(sqlite3_get_auxdata(context, 1));
  if (kept != nullptr && plain_year && kept->first_year == year) return &kept->format;
  if (!format_argument(context, argv[1], first_year, function, scratch)) return nullptr;
  if (auto *keep = static_cast<Cached *>(sqlite3_malloc(sizeof(Cached)))) {
    keep->format = *scratch;
    keep->first_year = year;
    // May free keep at once (out of memory): it is not used after this.
    sqlite3_set_auxdata(context, 1, keep, sqlite3_free);
  }
  return scratch;
}

// temprix_tojul_with: text up to its first NUL, as tojul(text).
void tojul(sqlite3_context *context, int argc, sqlite3_value **argv) {
  if (any_null(argc, argv)) return;  // NULL result
  DateText text;
  if (!text_argument(context, argv[0], "tojul", &text)) return;
  temprix_format scratch;
  const temprix_format *f = format_of(context, argc, argv, "tojul", &scratch);
  if (f != nullptr) sqlite3_result_int(context, temprix_tojul_with(f, text.text));
}

// temprix_tojul_strict_with: text with a NUL inside is not of the form, as
// in tojul_strict(text).
void tojul_strict(sqlite3_context *context, int argc, sqlite3_value **argv) {
  if (any_null(argc, argv)) return;
  DateText text;
  if (!text_argument(context, argv[0], "tojul_strict", &text)) return;
  temprix_format scratch;
  const temprix_format *f = format_of(context, argc, argv, "tojul_strict", &scratch);
  if (f == nullptr) return;
  const bool whole = std::strlen(text.text) == static_cast<std::size_t>(text.length);
  sqlite3_result_int(context, whole ? temprix_tojul_strict_with(f, text.text, nullptr) : 0);
}

void todate(sqlite3_context *context, int argc, sqlite3_value **argv) {
  if (any_null(argc, argv)) return;
  std::int32_t n = 0;
  if (!day_number_argument(context, argv[0], "todate", &n)) return;
  temprix_format scratch;
  const temprix_format *f = format_of(context, argc, argv, "todate", &scratch);
  if (f == nullptr) return;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  const int16_t written = temprix_todate_with(f, buffer, n);
  sqlite3_result_text(context, buffer, written, SQLITE_TRANSIENT);
}

struct Form {
  const char *name;
  int arguments;
  void (*call)(sqlite3_context *, int, sqlite3_value **);
};

constexpr Form kForms[] = {
    {"tojul", 2, tojul},
    {"tojul", 3, tojul},
    {"tojul_strict", 2, tojul_strict},
    {"tojul_strict", 3, tojul_strict},
    {"todate", 2, todate},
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
