#include "diary/line_protein_table.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/prefs/sqlite_statement.h"

namespace {

constexpr const char* kTable =
    "CREATE TABLE line_proteins(position INTEGER PRIMARY KEY, line TEXT NOT NULL, protein REAL) "
    "STRICT";

}  // namespace

StoreSchema& LineProteinTable::Declare(StoreSchema& schema) {
  return schema.AddTable("line_proteins", kTable);
}

LineProteinTable::LineProteinTable(SqlitePreferenceStore& store) : store_(store) {
  store_.Attach(this);
}

LineProteinTable::~LineProteinTable() {
  store_.Detach(this);
}

bool LineProteinTable::ReadStored(sqlite3* db, std::span<const std::string> lines,
                                  std::vector<std::optional<float>>* proteins, std::string* error) {
  proteins->assign(lines.size(), std::nullopt);
  SqliteStatement select;
  int code;
  if (select.Prepare(db,
                     "SELECT position, line, protein FROM line_proteins WHERE position >= 0 "
                     "AND position < ?1",
                     &code)) {
    sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(lines.size()));
    while ((code = select.Step()) == SQLITE_ROW) {
      const auto position = static_cast<std::size_t>(sqlite3_column_int64(select.Get(), 0));
      if (lines[position] == select.ColumnText(1) &&
          sqlite3_column_type(select.Get(), 2) == SQLITE_FLOAT) {
        (*proteins)[position] = static_cast<float>(sqlite3_column_double(select.Get(), 2));
      }
    }
  }
  if (code != SQLITE_DONE) {
    *error = std::string("cannot read the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

std::vector<std::optional<float>> LineProteinTable::Read(std::span<const std::string> lines) const {
  std::vector<std::optional<float>> proteins(lines.size());
  if (sqlite3* db = store_.Database()) {
    std::string error;
    if (!ReadStored(db, lines, &proteins, &error)) {
      Log::Error(error);
    }
  }
  // What waits for the next commit is newer than the disk.
  for (const auto& [position, row] : pending_) {
    if (position < lines.size() && lines[position] == row.line) {
      proteins[position] = row.protein;
    }
  }
  return proteins;
}

void LineProteinTable::Put(std::size_t position, const std::string& line,
                           std::optional<float> protein) {
  pending_[position] = Row{line, protein};
}

bool LineProteinTable::WritePending(sqlite3* db, std::string* error) {
  SqliteStatement& upsert = upsert_;
  int code;
  if (preparedFor_ != db) {
    preparedFor_ = nullptr;
    if (!upsert.Prepare(db,
                        "INSERT INTO line_proteins(position, line, protein) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(position) DO UPDATE SET line = excluded.line, "
                        "protein = excluded.protein",
                        &code)) {
      *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
      return false;
    }
    preparedFor_ = db;
  }
  for (const auto& [position, row] : pending_) {
    sqlite3_stmt* raw = upsert.Get();
    sqlite3_bind_int64(raw, 1, static_cast<sqlite3_int64>(position));
    sqlite3_bind_text(raw, 2, row.line.data(), static_cast<int>(row.line.size()), SQLITE_STATIC);
    // SQLite has no NaN: a protein that is not a number is kept as unknown.
    if (row.protein && !std::isnan(*row.protein)) {
      sqlite3_bind_double(raw, 3, static_cast<double>(*row.protein));
    }
    code = upsert.Step();
    upsert.Reset();
    if (code != SQLITE_DONE) {
      *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
      return false;
    }
  }
  return true;
}
