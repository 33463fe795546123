#include "history/day_archive.h"

#include <algorithm>
#include <cmath>

#include "history/archive_tables.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

void BindReal(sqlite3_stmt* statement, int index, std::optional<float> value) {
  // SQLite has no NaN: a value that is not a number is kept as NULL.
  if (value && !std::isnan(*value)) {
    sqlite3_bind_double(statement, index, static_cast<double>(*value));
  } else {
    sqlite3_bind_null(statement, index);
  }
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<DayArchive> DayArchive::Open(SqlitePreferenceStore& store, std::string* error) {
  std::unique_ptr<DayArchive> archive(new DayArchive(store));
  std::vector<std::string> problems;
  ArchiveTables::State state;
  std::int64_t largestId = 0;
  if (!ArchiveTables::ReadDays(store.Database(), &archive->days_, &largestId, &problems, error) ||
      !ArchiveTables::ReadState(store.Database(), &state, error)) {
    return nullptr;
  }
  for (const std::string& problem : problems) {
    Log::Error(problem);
  }
  archive->nextId_ = largestId + 1;
  archive->dayStarted_ = state.dayStarted;
  archive->lastTarget_ = state.lastTarget;
  store.Attach(archive.get());
  return archive;
}

DayArchive::~DayArchive() {
  store_.Detach(this);
}

const DaySummary& DayArchive::NewestFirst(std::size_t index) const {
  return days_.at(days_.size() - 1 - index);
}

std::optional<DaySummary> DayArchive::Find(std::int64_t id) const {
  const auto it =
      std::lower_bound(days_.begin(), days_.end(), id,
                       [](const DaySummary& day, std::int64_t key) { return day.id < key; });
  if (it == days_.end() || it->id != id) {
    return std::nullopt;
  }
  return *it;
}

std::vector<ArchivedLine> DayArchive::Lines(std::int64_t id) const {
  // A day archived in this frame is not on the disk before the frame's commit.
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (const auto* add = std::get_if<AddDay>(&*it); add && add->summary.id == id) {
      return add->lines;
    }
  }
  std::vector<ArchivedLine> lines;
  std::string error;
  if (!ArchiveTables::ReadLines(store_.Database(), id, &lines, &error)) {
    Log::Error("cannot read the lines of a past day: " + error);
    lines.clear();
  }
  return lines;
}

std::int64_t DayArchive::Add(DaySummary summary, std::vector<ArchivedLine> lines) {
  summary.id = nextId_++;
  summary.lineCount = static_cast<int>(lines.size());
  days_.push_back(summary);
  pending_.push_back(AddDay{summary, std::move(lines)});
  return summary.id;
}

void DayArchive::Remove(std::int64_t id) {
  std::erase_if(days_, [id](const DaySummary& day) { return day.id == id; });
  pending_.push_back(RemoveDay{id});
}

void DayArchive::SetDayStarted(const std::optional<LocalDateTime>& started) {
  if (started == dayStarted_) {
    return;
  }
  dayStarted_ = started;
  PutState change{ArchiveTables::kDayStartedKey, std::monostate()};
  if (started) {
    change.value = started->ToIso();
  }
  pending_.push_back(std::move(change));
}

void DayArchive::RememberTarget(const RememberedTarget& target) {
  lastTarget_ = target;
  PutState grams{ArchiveTables::kLastTargetKey, std::monostate()};
  if (!std::isnan(target.grams)) {
    grams.value = static_cast<double>(target.grams);
  }
  pending_.push_back(std::move(grams));
  pending_.push_back(PutState{ArchiveTables::kLastTargetAtKey, target.at.ToIso()});
}

bool DayArchive::Prepared(SqliteStatement& statement, const char* sql, sqlite3* db) {
  int code = SQLITE_OK;
  if (!statement.Get() && !statement.Prepare(db, sql, &code)) {
    writeError_ = sqlite3_errmsg(db);
    return false;
  }
  return true;
}

bool DayArchive::Run(SqliteStatement& statement, sqlite3* db) {
  const int code = statement.Step();
  if (code != SQLITE_DONE) {
    writeError_ = sqlite3_errmsg(db);
  }
  statement.Reset();
  return code == SQLITE_DONE;
}

bool DayArchive::WriteDay(sqlite3* db, const AddDay& add) {
  const DaySummary& day = add.summary;
  if (!Prepared(insertDay_,
                "INSERT INTO archived_days(id, started, cleared, total, target, line_count) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                db) ||
      !Prepared(insertLine_,
                "INSERT INTO archived_lines(day, position, text, protein) VALUES(?1, ?2, ?3, ?4)",
                db)) {
    return false;
  }
  sqlite3_stmt* raw = insertDay_.Get();
  const std::string started = day.started ? day.started->ToIso() : std::string();
  const std::string cleared = day.cleared.ToIso();
  sqlite3_bind_int64(raw, 1, day.id);
  if (day.started) {
    BindText(raw, 2, started);
  }
  BindText(raw, 3, cleared);
  BindReal(raw, 4, day.total);
  BindReal(raw, 5, day.target);
  sqlite3_bind_int(raw, 6, day.lineCount);
  if (!Run(insertDay_, db)) {
    return false;
  }
  raw = insertLine_.Get();
  for (std::size_t i = 0; i < add.lines.size(); ++i) {
    sqlite3_bind_int64(raw, 1, day.id);
    sqlite3_bind_int64(raw, 2, static_cast<sqlite3_int64>(i));
    BindText(raw, 3, add.lines[i].text);
    BindReal(raw, 4, add.lines[i].protein);
    if (!Run(insertLine_, db)) {
      return false;
    }
  }
  return true;
}

bool DayArchive::Write(sqlite3* db, const Change& change) {
  if (const auto* add = std::get_if<AddDay>(&change)) {
    return WriteDay(db, *add);
  }
  if (const auto* remove = std::get_if<RemoveDay>(&change)) {
    if (!Prepared(deleteLines_, "DELETE FROM archived_lines WHERE day = ?1", db) ||
        !Prepared(deleteDay_, "DELETE FROM archived_days WHERE id = ?1", db)) {
      return false;
    }
    sqlite3_bind_int64(deleteLines_.Get(), 1, remove->id);
    sqlite3_bind_int64(deleteDay_.Get(), 1, remove->id);
    return Run(deleteLines_, db) && Run(deleteDay_, db);
  }
  const auto& put = std::get<PutState>(change);
  if (std::holds_alternative<std::monostate>(put.value)) {
    if (!Prepared(deleteState_, "DELETE FROM archive_state WHERE key = ?1", db)) {
      return false;
    }
    BindText(deleteState_.Get(), 1, put.key);
    return Run(deleteState_, db);
  }
  if (!Prepared(putState_,
                "INSERT INTO archive_state(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                db)) {
    return false;
  }
  BindText(putState_.Get(), 1, put.key);
  if (const auto* number = std::get_if<double>(&put.value)) {
    sqlite3_bind_double(putState_.Get(), 2, *number);
  } else {
    BindText(putState_.Get(), 2, std::get<std::string>(put.value));
  }
  return Run(putState_, db);
}

bool DayArchive::WritePending(sqlite3* db, std::string* error) {
  for (const Change& change : pending_) {
    if (!Write(db, change)) {
      *error = "writing the past days: " + writeError_;
      return false;
    }
  }
  return true;
}

void DayArchive::Committed() {
  pending_.clear();
}
