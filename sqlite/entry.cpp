// The extension's entry point, which SQLite finds by the file name
// libtemprix_sqlite.so: sqlite3_temprixsqlite_init.  Fills the SQLite API
// table and registers the functions on the connection; no state of its own.
#include "extension.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_temprixsqlite_init(
    sqlite3 *db, char ** /*error_message*/, const sqlite3_api_routines *api) {
  SQLITE_EXTENSION_INIT2(api);
  int rc = temprix_sqlite::register_conversions(db);
  if (rc == SQLITE_OK) rc = temprix_sqlite::register_per_call(db);
  if (rc == SQLITE_OK) rc = temprix_sqlite::register_settings(db);
  return rc;
}
