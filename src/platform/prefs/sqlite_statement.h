// One prepared SQLite statement, finalized when the object goes. Values are only ever bound
// to parameters, never pasted into the SQL text.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  ~SqliteStatement();

  // Prepares sql on db; on failure returns false and leaves the result code in *code.
  bool Prepare(sqlite3* db, const char* sql, int* code);

  sqlite3_stmt* Get() const { return statement_; }
  // Steps once and returns the result code.
  int Step() { return sqlite3_step(statement_); }
  // Makes the statement ready for the next run with fresh bindings.
  void Reset();
  // The text of a column of the current row (empty for NULL).
  std::string ColumnText(int column) const;
  // The same without a copy, valid until the statement steps or resets.
  std::string_view ColumnView(int column) const { return ColumnView(statement_, column); }
  static std::string_view ColumnView(sqlite3_stmt* statement, int column);

 private:
  sqlite3_stmt* statement_ = nullptr;
};
