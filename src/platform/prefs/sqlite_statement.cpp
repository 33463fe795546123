/*
 * Owns one sqlite3_stmt handle: a move empties the source and preparing again finalizes the old
 * statement first, so no handle is finalized twice. Null stands for no statement, which
 * sqlite3_finalize accepts.
 */
#include "platform/prefs/sqlite_statement.h"

#include <utility>

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

bool SqliteStatement::Prepare(sqlite3* db, const char* sql, int* code) {
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  *code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  return *code == SQLITE_OK;
}

void SqliteStatement::Reset() {
  // sqlite3_reset keeps the bindings, so they are cleared apart; a parameter left unbound in the
  // next run then reads as NULL, not as its last value.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // Asked for after the text, whose conversion can change the byte count.
  const int length = sqlite3_column_bytes(statement_, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

std::string_view SqliteStatement::ColumnView(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr
             ? std::string_view(text,
                                static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
             : std::string_view();
}
