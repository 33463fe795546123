#include "history/archive_tables.h"

#include <algorithm>
#include <limits>

#include "history/line_details_columns.h"
#include "platform/prefs/sqlite_statement.h"

namespace {

constexpr const char* kDays =
    "CREATE TABLE archived_days(id INTEGER PRIMARY KEY, started TEXT, cleared TEXT NOT NULL, "
    "total REAL, target REAL, line_count INTEGER NOT NULL) STRICT";
constexpr const char* kLines =
    "CREATE TABLE archived_lines(day INTEGER NOT NULL, position INTEGER NOT NULL, "
    "text TEXT NOT NULL, protein REAL, PRIMARY KEY(day, position)) STRICT, WITHOUT ROWID";
// A line's details, beside its row in archived_lines (see LineDetailsColumns).
std::string DetailsTable() {
  return std::string(
             "CREATE TABLE archived_line_details(day INTEGER NOT NULL, position INTEGER NOT "
             "NULL, ") +
         LineDetailsColumns::kColumns + ", PRIMARY KEY(day, position)) STRICT, WITHOUT ROWID";
}
constexpr const char* kState =
    "CREATE TABLE archive_state(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";

std::optional<float> Real(sqlite3_stmt* statement, int column) {
  const int type = sqlite3_column_type(statement, column);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
    return std::nullopt;
  }
  return static_cast<float>(sqlite3_column_double(statement, column));
}

bool Failed(sqlite3* db, const std::string& what, std::string* error) {
  *error = what + ": " + sqlite3_errmsg(db);
  return false;
}

}  // namespace

StoreSchema& ArchiveTables::Declare(StoreSchema& schema) {
  return schema.AddTable("archived_days", kDays)
      .AddTable("archived_lines", kLines)
      .AddTable("archived_line_details", DetailsTable())
      .AddTable("archive_state", kState);
}

StoreSchema ArchiveTables::Schema() {
  StoreSchema schema;
  return Declare(schema);
}

bool ArchiveTables::ReadDays(sqlite3* db, std::vector<DaySummary>* days, std::int64_t* largestId,
                             std::vector<std::string>* problems, std::string* error) {
  *largestId = 0;
  SqliteStatement select;
  int code;
  if (!select.Prepare(db,
                      "SELECT id, started, cleared, total, target, line_count FROM archived_days "
                      "ORDER BY id",
                      &code)) {
    return Failed(db, "reading the past days", error);
  }
  while ((code = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    DaySummary day;
    day.id = sqlite3_column_int64(row, 0);
    *largestId = std::max(*largestId, day.id);
    const std::optional<LocalDateTime> cleared = LocalDateTime::FromIso(select.ColumnText(2));
    day.started = LocalDateTime::FromIso(select.ColumnText(1));
    const sqlite3_int64 count = sqlite3_column_int64(row, 5);
    if (!cleared || (sqlite3_column_type(row, 1) != SQLITE_NULL && !day.started) || count < 0 ||
        count > std::numeric_limits<int>::max()) {
      problems->push_back("the past day " + std::to_string(day.id) +
                          " has an unreadable date or line count and is left out");
      continue;
    }
    day.cleared = *cleared;
    // A total that is not a number is kept as NULL (SQLite has no NaN).
    day.total = Real(row, 3).value_or(std::numeric_limits<float>::quiet_NaN());
    day.target = Real(row, 4);
    day.lineCount = static_cast<int>(count);
    days->push_back(day);
  }
  return code == SQLITE_DONE || Failed(db, "reading the past days", error);
}

bool ArchiveTables::ReadLines(sqlite3* db, std::int64_t day, std::vector<ArchivedLine>* lines,
                              std::string* error, bool withDetails, std::size_t* damaged,
                              SqliteStatement* reused) {
  SqliteStatement own;
  SqliteStatement& select = reused ? *reused : own;
  int code;
  // A line without details has NULL in every column of the details, the food too.
  const std::string sql =
      withDetails ? "SELECT l.text, l.protein, " + LineDetailsColumns::Names("d.") +
                        " FROM archived_lines l LEFT JOIN archived_line_details d ON d.day = l.day "
                        "AND d.position = l.position WHERE l.day = ?1 ORDER BY l.position"
                  : "SELECT text, protein FROM archived_lines WHERE day = ?1 ORDER BY position";
  if (!select.Get() && !select.Prepare(db, sql.c_str(), &code)) {
    return Failed(db, "reading a past day's lines", error);
  }
  sqlite3_bind_int64(select.Get(), 1, day);
  while ((code = select.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    ArchivedLine line{select.ColumnText(0), Real(row, 1), std::nullopt};
    if (withDetails && sqlite3_column_type(row, 2) != SQLITE_NULL) {
      line.details = LineDetailsColumns::Read(row, 2);
      // Details say what the line's protein is; ones that say otherwise are not the line's.
      if (line.details && (!line.protein || line.details->protein != *line.protein)) {
        line.details.reset();
      }
      if (!line.details && damaged) {
        ++*damaged;
      }
    }
    lines->push_back(std::move(line));
  }
  select.Reset();
  return code == SQLITE_DONE || Failed(db, "reading a past day's lines", error);
}

bool ArchiveTables::ReadState(sqlite3* db, State* state, std::string* error) {
  SqliteStatement select;
  int code;
  if (!select.Prepare(db, "SELECT key, value FROM archive_state", &code)) {
    return Failed(db, "reading the archive's state", error);
  }
  std::optional<float> target;
  std::optional<LocalDateTime> targetAt;
  while ((code = select.Step()) == SQLITE_ROW) {
    const std::string key = select.ColumnText(0);
    if (key == kDayStartedKey) {
      state->dayStarted = LocalDateTime::FromIso(select.ColumnText(1));
    } else if (key == kDayKeptKey) {
      state->dayKept = LocalDateTime::FromIso(select.ColumnText(1));
    } else if (key == kLastTargetKey) {
      target = Real(select.Get(), 1);
    } else if (key == kLastTargetAtKey) {
      targetAt = LocalDateTime::FromIso(select.ColumnText(1));
    }
  }
  if (target && targetAt) {
    state->lastTarget = RememberedTarget{*target, *targetAt};
  }
  return code == SQLITE_DONE || Failed(db, "reading the archive's state", error);
}
