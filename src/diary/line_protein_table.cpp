#include "diary/line_protein_table.h"

#include <cmath>

#include "history/line_details_columns.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/stored_value.h"

namespace {

constexpr const char* kTable =
    "CREATE TABLE line_proteins(position INTEGER PRIMARY KEY, line TEXT NOT NULL, protein REAL) "
    "STRICT";

std::string DetailsTable() {
  return std::string(
             "CREATE TABLE line_details(position INTEGER PRIMARY KEY, line TEXT NOT NULL, ") +
         LineDetailsColumns::kColumns + ") STRICT";
}

}  // namespace

StoreSchema& LineProteinTable::Declare(StoreSchema& schema) {
  return schema.AddTable("line_proteins", kTable).AddTable("line_details", DetailsTable());
}

LineProteinTable::LineProteinTable(SqlitePreferenceStore& store) : store_(store) {
  store_.Attach(this);
}

LineProteinTable::~LineProteinTable() {
  store_.Detach(this);
}

bool LineProteinTable::ReadStored(sqlite3* db, std::span<const std::string> lines,
                                  std::vector<std::optional<float>>* proteins, std::string* error,
                                  std::vector<std::size_t>* damaged) {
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
      if (lines[position] != select.ColumnText(1) ||
          sqlite3_column_type(select.Get(), 2) != SQLITE_FLOAT) {
        continue;
      }
      (*proteins)[position] = FiniteFloat(sqlite3_column_double(select.Get(), 2));
      if (!(*proteins)[position] && damaged) {
        damaged->push_back(position);
      }
    }
  }
  if (code != SQLITE_DONE) {
    *error = std::string("cannot read the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

bool LineProteinTable::ReadStoredDetails(sqlite3* db, std::span<const std::string> lines,
                                         std::vector<std::optional<LineDetails>>* details,
                                         std::size_t* damaged, std::string* error) {
  details->assign(lines.size(), std::nullopt);
  *damaged = 0;
  SqliteStatement select;
  int code;
  const std::string sql = std::string("SELECT position, line, ") + LineDetailsColumns::kNames +
                          " FROM line_details WHERE position >= 0 AND position < ?1";
  if (select.Prepare(db, sql.c_str(), &code)) {
    sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(lines.size()));
    while ((code = select.Step()) == SQLITE_ROW) {
      const auto position = static_cast<std::size_t>(sqlite3_column_int64(select.Get(), 0));
      if (lines[position] != select.ColumnText(1)) {
        continue;  // another line's, left by an earlier list
      }
      (*details)[position] = LineDetailsColumns::Read(select.Get(), 2);
      *damaged += (*details)[position] ? 0 : 1;
    }
  }
  if (code != SQLITE_DONE) {
    *error = std::string("cannot read the lines' details: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

std::vector<std::optional<float>> LineProteinTable::Read(std::span<const std::string> lines) const {
  std::vector<std::optional<float>> proteins;
  for (LineRecord& record : ReadRecords(lines)) {
    proteins.push_back(record.protein);
  }
  return proteins;
}

std::vector<LineRecord> LineProteinTable::ReadRecords(std::span<const std::string> lines) const {
  std::vector<LineRecord> records(lines.size());
  std::size_t damaged = 0;
  if (sqlite3* db = store_.Database()) {
    std::vector<std::optional<float>> proteins(lines.size());
    std::vector<std::optional<LineDetails>> details(lines.size());
    std::string error;
    std::vector<std::size_t> unreadable;
    if (!ReadStored(db, lines, &proteins, &error, &unreadable) ||
        !ReadStoredDetails(db, lines, &details, &damaged, &error)) {
      Log::Error(error);
    }
    // Said once for each line, however often the proteins are read again.
    for (const std::size_t position : unreadable) {
      if (saidDamaged_.insert(position).second) {
        Log::Error("the protein stored for the line \"" + lines[position] +
                   "\" is not a finite 32-bit float; it is left out, and the line's own "
                   "number is used");
      }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      records[i].protein = proteins[i];
      // Details say what the line's protein is; ones that say otherwise are not the line's.
      if (details[i] && (!proteins[i] || details[i]->protein != *proteins[i])) {
        details[i].reset();
        ++damaged;
      }
      records[i].details = std::move(details[i]);
    }
  }
  if (damaged > 0) {
    Log::Error("the details of " + std::to_string(damaged) + (damaged == 1 ? " line" : " lines") +
               " of the day cannot be read and are left out; the lines stay");
  }
  // What waits for the next commit is newer than the disk.
  if (run_) {
    for (std::size_t position = run_->from; position < run_->End() && position < lines.size();
         ++position) {
      if (lines[position] == run_->lines[position]) {
        records[position] = run_->records[position];
      }
    }
  }
  for (const auto& [position, row] : pending_) {
    if (position < lines.size() && lines[position] == row.line) {
      records[position] = row.record;
    }
  }
  return records;
}

LineRecord LineProteinTable::ReadRecord(std::size_t position, const std::string& line) const {
  if (const auto pending = pending_.find(position); pending != pending_.end()) {
    return pending->second.line == line ? pending->second.record : LineRecord();
  }
  LineRecord record;
  sqlite3* db = store_.Database();
  if (!db) {
    return record;
  }
  const std::string sql = "SELECT p.protein, " + LineDetailsColumns::Names("d.") +
                          " FROM line_proteins p LEFT JOIN line_details d ON d.position = "
                          "p.position AND d.line = p.line WHERE p.position = ?1 AND p.line = ?2";
  SqliteStatement select;
  int code;
  if (select.Prepare(db, sql.c_str(), &code)) {
    sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(position));
    sqlite3_bind_text(select.Get(), 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
    if ((code = select.Step()) == SQLITE_ROW) {
      record.protein = LineDetailsColumns::StoredFloat(select.Get(), 0);
      if (sqlite3_column_type(select.Get(), 1) != SQLITE_NULL) {
        record.details = LineDetailsColumns::Read(select.Get(), 1);
        if (!record.details || !record.protein || record.details->protein != *record.protein) {
          record.details.reset();
          Log::Error("the details of line " + std::to_string(position + 1) +
                     " of the day cannot be read and are left out; the line stays");
        }
      }
      code = select.Step();
    }
  }
  if (code != SQLITE_DONE) {
    Log::Error(std::string("cannot read the line's details: ") + sqlite3_errmsg(db));
  }
  return record;
}

void LineProteinTable::Put(std::size_t position, const std::string& line,
                           std::optional<float> protein) {
  Put(position, line, LineRecord{protein, std::nullopt});
}

void LineProteinTable::Put(std::size_t position, const std::string& line,
                           const LineRecord& record) {
  pending_[position] = Row{line, record};
}

void LineProteinTable::PutFrom(std::size_t from, const DiaryLines& lines,
                               std::vector<LineRecord> records) {
  // The rows of an earlier run before this one's first stay pending, as rows of their own.
  if (run_) {
    for (std::size_t position = run_->from; position < std::min(from, run_->End()); ++position) {
      pending_.try_emplace(position, Row{run_->lines[position], run_->records[position]});
    }
  }
  pending_.erase(pending_.lower_bound(from), pending_.end());
  run_ = Run{from, lines, std::move(records)};
}

bool LineProteinTable::Prepare(sqlite3* db, std::string* error) {
  if (preparedFor_ == db) {
    return true;
  }
  preparedFor_ = nullptr;
  int code;
  const std::string upsertDetails =
      std::string("INSERT INTO line_details(position, line, ") + LineDetailsColumns::kNames +
      ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(position) DO UPDATE SET "
      "line = excluded.line, food = excluded.food, name = excluded.name, "
      "amount = excluded.amount, unit = excluded.unit, protein = excluded.protein, "
      "added = excluded.added";
  if (!upsert_.Prepare(db,
                       "INSERT INTO line_proteins(position, line, protein) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(position) DO UPDATE SET line = excluded.line, "
                       "protein = excluded.protein",
                       &code) ||
      !upsertDetails_.Prepare(db, upsertDetails.c_str(), &code) ||
      !deleteDetails_.Prepare(db, "DELETE FROM line_details WHERE position = ?1", &code) ||
      !deleteDetailsRange_.Prepare(
          db, "DELETE FROM line_details WHERE position >= ?1 AND position < ?2", &code)) {
    *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  preparedFor_ = db;
  return true;
}

bool LineProteinTable::WritePending(sqlite3* db, std::string* error) {
  if (!Prepare(db, error)) {
    return false;
  }
  if (run_) {
    // The run's details go in one statement, and only the rows that have some are written
    // again: most lines of a long day have none to move.
    sqlite3_bind_int64(deleteDetailsRange_.Get(), 1, static_cast<sqlite3_int64>(run_->from));
    sqlite3_bind_int64(deleteDetailsRange_.Get(), 2, static_cast<sqlite3_int64>(run_->End()));
    const int code = deleteDetailsRange_.Step();
    deleteDetailsRange_.Reset();
    if (code != SQLITE_DONE) {
      *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
      return false;
    }
    for (std::size_t position = run_->from; position < run_->End(); ++position) {
      if (!pending_.contains(position) &&
          !WriteRow(position, run_->lines[position], run_->records[position], db, error, true)) {
        return false;
      }
    }
  }
  for (const auto& [position, row] : pending_) {
    if (!WriteRow(position, row.line, row.record, db, error)) {
      return false;
    }
  }
  return true;
}

bool LineProteinTable::WriteRow(std::size_t position, const std::string& line,
                                const LineRecord& record, sqlite3* db, std::string* error,
                                bool detailsGone) {
  const auto key = static_cast<sqlite3_int64>(position);
  sqlite3_stmt* raw = upsert_.Get();
  sqlite3_bind_int64(raw, 1, key);
  sqlite3_bind_text(raw, 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
  // SQLite has no NaN: a protein that is not a number is kept as unknown.
  const std::optional<float>& protein = record.protein;
  if (protein && !std::isnan(*protein)) {
    sqlite3_bind_double(raw, 3, static_cast<double>(*protein));
  }
  int code = upsert_.Step();
  upsert_.Reset();
  // Details that could not be read back are not written.
  const std::optional<LineDetails>& details = record.details;
  const bool writesDetails = details && details->WellFormed();
  SqliteStatement& second = writesDetails ? upsertDetails_ : deleteDetails_;
  const std::string added = writesDetails ? details->added.ToIso() : std::string();
  if (code == SQLITE_DONE && (writesDetails || !detailsGone)) {
    sqlite3_bind_int64(second.Get(), 1, key);
    if (writesDetails) {
      sqlite3_bind_text(second.Get(), 2, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
      LineDetailsColumns::Bind(second.Get(), 3, *details, added);
    }
    code = second.Step();
    second.Reset();
  }
  if (code != SQLITE_DONE) {
    *error = std::string("writing the lines' proteins: ") + sqlite3_errmsg(db);
    return false;
  }
  return true;
}

std::string LineProteinTable::PendingDescription() const {
  // A run of rows moved by a removal counts with the rows put one by one.
  const std::size_t moved = run_ && run_->End() > run_->from ? run_->End() - run_->from : 0;
  const std::size_t rows = pending_.size() + moved;
  return "the proteins of " + std::to_string(rows) + (rows == 1 ? " line" : " lines");
}
