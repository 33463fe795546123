// The checks a preference store file passes before the app reads or writes it: SQLite's own
// integrity check, the shape of the key/value table, and that the file holds no schema
// object the app did not create. They only read, so a damaged file can still be moved aside
// exactly as it was found.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "platform/prefs/store_schema.h"

class SqliteStoreCheck {
 public:
  struct Finding {
    std::string reason;
    // The SQLite error that stopped the check, or SQLITE_OK when the file's content is wrong.
    int code = SQLITE_OK;
  };

  // The first problem of the four checks below, in that order, or nothing. Without
  // `wholeFile` the integrity check is left out: for a file known to be as the app left it.
  static std::optional<Finding> All(sqlite3* db, const StoreSchema& schema, bool wholeFile = true);

  static std::optional<Finding> Integrity(sqlite3* db);
  // A missing table is no problem: a new file gets it next.
  static std::optional<Finding> TableShape(sqlite3* db);
  static std::optional<Finding> Strangers(sqlite3* db, const StoreSchema& schema);
  // A table the store creates for another part of the app must have been made by exactly its
  // declared statement (SQLite keeps that statement); a missing one is made next.
  static std::optional<Finding> CreatedShapes(sqlite3* db, const StoreSchema& schema);

  static bool HasPrefsTable(sqlite3* db);
};
