/*
 * Runs checks on an open database and reports the first problem as a Finding, or nothing when the
 * file passes. All() goes from the file's structure to the prefs table, then to the names in the
 * schema and last to the statements that made the declared tables, and returns at the first
 * Finding. A Finding made by Stopped carries the SQLite error that cut the check short; the others
 * keep SQLITE_OK and speak of the content.
 */
#include "platform/prefs/sqlite_store_check.h"

#include "platform/prefs/sqlite_statement.h"

namespace {

// The schema filter keeps out a temporary table of the same name.
constexpr const char* kTableShape =
    "SELECT type, ncol, wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'";
constexpr const char* kColumns =
    "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid";
constexpr const char* kSchemaObjects = "SELECT type, name, tbl_name FROM main.sqlite_schema";
constexpr const char* kTableStatement =
    "SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1";

// sqlite3_errmsg tells of the latest call on db, so this must run before another call there
// replaces the message.
SqliteStoreCheck::Finding Stopped(sqlite3* db, const std::string& step, int code) {
  return {step + ": " + sqlite3_errmsg(db), code};
}

}  // namespace

std::optional<SqliteStoreCheck::Finding> SqliteStoreCheck::All(sqlite3* db,
                                                               const StoreSchema& schema,
                                                               bool wholeFile) {
  if (wholeFile) {
    if (auto finding = Integrity(db)) {
      return finding;
    }
  }
  if (auto finding = TableShape(db)) {
    return finding;
  }
  if (auto finding = Strangers(db, schema)) {
    return finding;
  }
  return CreatedShapes(db, schema);
}

std::optional<SqliteStoreCheck::Finding> SqliteStoreCheck::CreatedShapes(
    sqlite3* db, const StoreSchema& schema) {
  for (const StoreSchema::CreatedTable& table : schema.CreatedTables()) {
    SqliteStatement find;
    int code;
    if (!find.Prepare(db, kTableStatement, &code)) {
      return Stopped(db, "checking the table " + table.name, code);
    }
    sqlite3_bind_text(find.Get(), 1, table.name.data(), static_cast<int>(table.name.size()),
                      SQLITE_STATIC);
    code = find.Step();
    // The texts are compared byte for byte: one extra space between two columns already makes a
    // wrong shape.
    if (code == SQLITE_ROW && find.ColumnText(0) != table.sql) {
      return Finding{"the " + table.name + " table has the wrong shape"};
    }
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
      return Stopped(db, "checking the table " + table.name, code);
    }
  }
  return std::nullopt;
}

std::optional<SqliteStoreCheck::Finding> SqliteStoreCheck::Integrity(sqlite3* db) {
  SqliteStatement check;
  int code;
  // The full check, not the quick one: only it sees keys out of order, which a lookup then
  // misses, so every write of such a key would add a second row and read back the first.
  if (!check.Prepare(db, "PRAGMA integrity_check", &code)) {
    return Stopped(db, "checking the file", code);
  }
  std::string verdict;
  int rows = 0;
  // SQLite answers with the single row "ok" or with rows naming problems, so the rows are counted
  // to the end, but just the first goes into the reason.
  while ((code = check.Step()) == SQLITE_ROW) {
    if (rows++ == 0) {
      verdict = check.ColumnText(0);
    }
  }
  if (code != SQLITE_DONE) {
    return Stopped(db, "checking the file", code);
  }
  if (rows != 1 || verdict != "ok") {
    return Finding{"the integrity check failed: " + verdict};
  }
  return std::nullopt;
}

std::optional<SqliteStoreCheck::Finding> SqliteStoreCheck::TableShape(sqlite3* db) {
  SqliteStatement shape;
  int code;
  if (!shape.Prepare(db, kTableShape, &code)) {
    return Stopped(db, "checking the table", code);
  }
  code = shape.Step();
  if (code == SQLITE_DONE) {
    return std::nullopt;
  }
  // Two columns, WITHOUT ROWID (wr) and STRICT.
  bool shapeOk = code == SQLITE_ROW && shape.ColumnText(0) == "table" &&
                 sqlite3_column_int(shape.Get(), 1) == 2 &&
                 sqlite3_column_int(shape.Get(), 2) == 1 && sqlite3_column_int(shape.Get(), 3) == 1;
  SqliteStatement columns;
  if (!columns.Prepare(db, kColumns, &code)) {
    return Stopped(db, "checking the columns", code);
  }
  // The last entry is the column's place in the primary key, counted from 1, or 0 outside it;
  // ColumnText gives the number as text. No third row is looked for, as ncol has already settled
  // the number of columns.
  const char* expected[][3] = {{"key", "TEXT", "1"}, {"value", "ANY", "0"}};
  for (const auto& column : expected) {
    shapeOk = shapeOk && columns.Step() == SQLITE_ROW && columns.ColumnText(0) == column[0] &&
              columns.ColumnText(1) == column[1] && columns.ColumnText(2) == column[2];
  }
  if (!shapeOk) {
    return Finding{"the prefs table has the wrong shape"};
  }
  return std::nullopt;
}

std::optional<SqliteStoreCheck::Finding> SqliteStoreCheck::Strangers(sqlite3* db,
                                                                     const StoreSchema& schema) {
  SqliteStatement objects;
  int code;
  if (!objects.Prepare(db, kSchemaObjects, &code)) {
    return Stopped(db, "listing the schema", code);
  }
  while ((code = objects.Step()) == SQLITE_ROW) {
    const std::string type = objects.ColumnText(0);
    const std::string name = objects.ColumnText(1);
    const std::string table = objects.ColumnText(2);
    // AddTable and AddIndex declare nothing but tables and indexes, so a trigger or view does not
    // get past this through them.
    if (!schema.Declares(type, name, table)) {
      return Finding{"the file holds a " + type + " \"" + name + "\" on \"" + table +
                     "\" that this app does not create"};
    }
  }
  if (code != SQLITE_DONE) {
    return Stopped(db, "listing the schema", code);
  }
  return std::nullopt;
}

// An SQLite error gives false just as a missing table does. OpenWaitingForSpace asks this after
// its check, to skip loading from a file that has no such table yet.
bool SqliteStoreCheck::HasPrefsTable(sqlite3* db) {
  SqliteStatement table;
  int code;
  return table.Prepare(db,
                       "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                       &code) &&
         table.Step() == SQLITE_ROW;
}
