/*
 * A change here is made twice: at once in the members that answer reads, and as an entry in a
 * queue for the disk. The store drives the second half: WritePending writes the queue as part of a
 * commit, and Committed then empties it. The day list may still be waiting to be read, so methods
 * that use it call TakeDays first. While the file's ids are unknown, new days get negative ids;
 * WriteDay pairs them with stored ids, Committed makes the pairs final, and Resolve translates
 * from then on.
 */
#include "history/day_archive.h"

#include <algorithm>
#include <cmath>

#include "history/archive_tables.h"
#include "history/line_details_columns.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/prefs/sqlite_rows.h"

namespace {

// An absent value and NaN both end as NULL, so the two cannot be told apart once stored.
void BindReal(sqlite3_stmt* statement, int index, std::optional<float> value) {
  // SQLite has no NaN: a value that is not a number is kept as NULL.
  if (value && !std::isnan(*value)) {
    sqlite3_bind_double(statement, index, static_cast<double>(*value));
  } else {
    sqlite3_bind_null(statement, index);
  }
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the string has to stay alive
// and unchanged until the statement has run.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<DayArchive> DayArchive::Open(SqlitePreferenceStore& store, std::string* error) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<DayArchive> archive(new DayArchive(store));
  // A store that waits for space on a full disk holds no connection: the archive is read at
  // the first commit that reaches the file, and the days kept until then get their ids there.
  archive->unread_ = store.Database() == nullptr;
  if (!archive->unread_ && !archive->Read(error)) {
    return nullptr;
  }
  // Joined last: an archive whose reading failed has been dropped by now and takes no part in
  // commits.
  store.Attach(archive.get());
  return archive;
}

// Runs at opening, and again from Committed when the file was out of reach before. The state
// values are assigned after every read has succeeded, so a failure leaves the earlier ones in
// place.
bool DayArchive::Read(std::string* error) {
  // A file as the app left it, with no damage found at its last opening, holds the days as the
  // app wrote them: they are read when first asked for, without counting their lines. Every
  // other file has its days read and checked at once, and its damage said.
  const bool trusted = !store_.CheckedInFull();
  std::vector<std::string> problems;
  ArchiveTables::State state;
  if ((!trusted && !ReadDays(&problems, error)) ||
      !ArchiveTables::ReadState(store_.Database(), &state, error, &problems)) {
    return false;
  }
  for (const std::string& problem : problems) {
    Log::Error(problem);
  }
  if (!problems.empty()) {
    store_.KeepCheckingInFull();
  }
  // After a full check the days are already in memory; otherwise this leaves their reading to the
  // first TakeDays.
  daysUnread_ = trusted;
  dayStarted_ = state.dayStarted;
  dayKept_ = state.dayKept;
  lastTarget_ = state.lastTarget;
  return true;
}

// Reads into locals and moves them in on success, so a failed read leaves the list, the ids and
// the date index as they were. It is const, with those members mutable, because const readers
// reach it through TakeDays.
bool DayArchive::ReadDays(std::vector<std::string>* problems, std::string* error) const {
  std::vector<DaySummary> days;
  std::int64_t largestId = 0;
  ArchiveIds ids;
  if (!ArchiveTables::ReadDays(store_.Database(), &days, &largestId, problems, error, &ids,
                               store_.CheckedInFull())) {
    return false;
  }
  days_ = std::move(days);
  ids_ = std::move(ids);
  // The index was built from the list just replaced; Dates builds a new one when next asked.
  dates_.reset();
  return true;
}

void DayArchive::TakeDays() const {
  if (!daysUnread_) {
    return;
  }
  // Cleared before the attempt, so a failed read is not repeated by each later call. The retry
  // comes through unread_ and Committed instead.
  daysUnread_ = false;
  std::vector<std::string> problems;
  std::string error;
  if (!store_.Database() || !ReadDays(&problems, &error)) {
    Log::Error("the past days cannot be read (" + error + "); the history stays empty");
    // The file's ids are unknown: days cleared from now on take theirs at the commit that
    // writes them, and the next commit that reaches the file reads the days again.
    unread_ = true;
  }
  for (const std::string& problem : problems) {
    Log::Error(problem);
  }
  if (!problems.empty()) {
    store_.KeepCheckingInFull();
  }
}

// If a commit stored day -1 under id 8, both -1 and 8 give 8 here. A provisional id not yet
// committed comes back unchanged, which is the id its entry in the list still has.
std::int64_t DayArchive::Resolve(std::int64_t id) const {
  const auto settled = settled_.find(id);
  return settled != settled_.end() ? settled->second : id;
}

// This also runs for an archive that Open gives up before attaching it.
DayArchive::~DayArchive() {
  store_.Detach(this);
}

std::size_t DayArchive::DayCount() const {
  TakeDays();
  return days_.size();
}

// The list is oldest first, so with 5 days index 0 reads element 4 and index 4 reads element 0. An
// index past the end wraps around in the unsigned subtraction, and at() throws. The reference
// lasts until the list next changes.
const DaySummary& DayArchive::NewestFirst(std::size_t index) const {
  TakeDays();
  return days_.at(days_.size() - 1 - index);
}

std::optional<DaySummary> DayArchive::Find(std::int64_t id) const {
  TakeDays();
  id = Resolve(id);
  const auto it = std::find_if(days_.begin(), days_.end(),
                               [id](const DaySummary& day) { return day.id == id; });
  if (it == days_.end()) {
    return std::nullopt;
  }
  return *it;
}

// Works from the id alone, without the day list, so it does not cause the summaries to be read.
std::vector<ArchivedLine> DayArchive::Lines(std::int64_t id) const {
  id = Resolve(id);
  // A day archived in this frame is not on the disk before the frame's commit.
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    // A day still queued has the id it was given when added, provisional or not, and Resolve
    // leaves that id alone until the commit.
    if (const auto* add = std::get_if<AddDay>(&*it); add && add->summary.id == id) {
      return add->lines.Lines();
    }
  }
  std::vector<ArchivedLine> lines;
  std::string error;
  if (!store_.Database()) {
    return lines;
  }
  std::size_t damaged = 0;
  std::vector<std::string> problems;
  if (!ArchiveTables::ReadLines(store_.Database(), id, &lines, &error, true, &damaged, nullptr,
                                &problems)) {
    Log::Error("cannot read the lines of a past day: " + error);
    // Lines read before the error are dropped, so part of a day is not returned as if it were the
    // whole.
    lines.clear();
  } else if (damaged > 0) {
    Log::Error("the details of " + std::to_string(damaged) + (damaged == 1 ? " line" : " lines") +
               " of the past day " + std::to_string(id) +
               " cannot be read and are left out; the lines stay");
  }
  for (const std::string& problem : problems) {
    Log::Error(problem);
  }
  return lines;
}

// TakeDays has to come first: it can replace the list and reset the index. For the same reason the
// returned reference does not outlast a later reading of the days.
const DateIndex& DayArchive::Dates() const {
  TakeDays();
  if (!dates_) {
    dates_.emplace(days_);
  }
  return *dates_;
}

std::int64_t DayArchive::Add(DaySummary summary, std::vector<ArchivedLine> lines) {
  return AddShared(std::move(summary), ArchivedLines(std::move(lines)));
}

std::int64_t DayArchive::AddShared(DaySummary summary, ArchivedLines lines) {
  // Has to run before the id is chosen: it fills ids_, and when the reading fails it sets unread_,
  // which switches the next line to provisional ids.
  TakeDays();
  summary.id = unread_ ? nextProvisional_-- : ids_.Claim();
  // Replaces whatever count the caller set, and is taken before the lines are moved into the
  // queue.
  summary.lineCount = static_cast<int>(lines.size());
  days_.push_back(summary);
  // An index not made yet needs nothing: Dates will build it from the list, which already holds
  // this day.
  if (dates_) {
    dates_->Add(summary);
  }
  pending_.emplace_back(std::in_place_type<AddDay>, AddDay{summary, std::move(lines)});
  return summary.id;
}

// The removal is queued even for a day added since the last commit; the queue is written in order,
// so that day is inserted and then deleted. An unknown id changes nothing in the list and matches
// no rows.
void DayArchive::Remove(std::int64_t id) {
  TakeDays();
  id = Resolve(id);
  std::erase_if(days_, [id](const DaySummary& day) { return day.id == id; });
  if (dates_) {
    dates_->Remove(id);
  }
  // Built in its place: no temporary change is moved into the list.
  pending_.emplace_back(std::in_place_type<RemoveDay>, RemoveDay{id});
}

// No time leaves the value as monostate, which Write turns into deleting the key.
void DayArchive::PutTime(const char* key, const std::optional<LocalDateTime>& time) {
  PutState change{key, std::monostate()};
  if (time) {
    change.value = time->ToIso();
  }
  pending_.push_back(std::move(change));
}

void DayArchive::SetDayStarted(const std::optional<LocalDateTime>& started) {
  // An unchanged value queues nothing, so repeated calls do not give the store something to
  // commit.
  if (started == dayStarted_) {
    return;
  }
  dayStarted_ = started;
  PutTime(ArchiveTables::kDayStartedKey, started);
}

void DayArchive::SetDayKept(const std::optional<LocalDateTime>& kept) {
  if (kept == dayKept_) {
    return;
  }
  dayKept_ = kept;
  PutTime(ArchiveTables::kDayKeptKey, kept);
}

// Unlike the two setters above, this queues its two changes on every call, even for an equal
// target. A NaN amount deletes its key while the time is still stored.
void DayArchive::RememberTarget(const RememberedTarget& target) {
  lastTarget_ = target;
  PutState grams{ArchiveTables::kLastTargetKey, std::monostate()};
  if (!std::isnan(target.grams)) {
    grams.value = static_cast<double>(target.grams);
  }
  pending_.push_back(std::move(grams));
  pending_.push_back(PutState{ArchiveTables::kLastTargetAtKey, target.at.ToIso()});
}

bool DayArchive::Run(SqliteStatement& statement, sqlite3* db) {
  const int code = statement.Step();
  if (code != SQLITE_DONE) {
    // Copied before the reset, since later calls on the connection can replace SQLite's message.
    writeError_ = sqlite3_errmsg(db);
  }
  statement.Reset();
  return code == SQLITE_DONE;
}

// Settles the id first, because the day's row, its lines and their details all carry it. The first
// failure stops the rest and fails the commit.
bool DayArchive::WriteDay(Writer& writer, const AddDay& add) {
  const DaySummary& day = add.summary;
  std::int64_t id = day.id;
  if (!ArchiveIds::Valid(id)) {
    // Added while the file's days were unknown: the day takes the next id the file has free.
    if (!writer.fileIds) {
      std::vector<DaySummary> days;
      std::vector<std::string> problems;
      std::int64_t largest = 0;
      // Filled once per commit and shared by its later provisional days. The summaries read along
      // with it are dropped. If the claims give 8 and 9, days -1 and -2 are recorded as 8 and 9.
      writer.fileIds.emplace();
      if (!ArchiveTables::ReadDays(writer.db, &days, &largest, &problems, &writeError_,
                                   &*writer.fileIds)) {
        return false;
      }
    }
    id = writer.fileIds->Claim();
    // Kept apart from settled_ until Committed, as the transaction can still fail. A removal later
    // in the same queue finds the stored id here.
    settling_[day.id] = id;
  }
  sqlite3_stmt* raw = writer.insertDay.Get();
  // Both texts are locals of this method because BindText does not copy them: they must last until
  // the insert has run.
  const std::string started = day.started ? day.started->ToIso() : std::string();
  const std::string cleared = day.cleared.ToIso();
  sqlite3_bind_int64(raw, 1, id);
  if (day.started) {
    BindText(raw, 2, started);
  }
  BindText(raw, 3, cleared);
  BindReal(raw, 4, day.total);
  BindReal(raw, 5, day.target);
  sqlite3_bind_int(raw, 6, day.lineCount);
  if (!Run(writer.insertDay, writer.db)) {
    return false;
  }
  return WriteLines(writer, id, add.lines) && WriteDetails(writer, id, add.lines);
}

// Writes full groups of kAtOnce rows with one statement each and the remainder row by row: 2 *
// kAtOnce + 3 lines take two large inserts and three single ones.
bool DayArchive::WriteLines(Writer& writer, std::int64_t day, const ArchivedLines& lines) {
  std::size_t line = 0;
  // Prepared for the first day long enough to need it, then reused for the other days of the
  // commit.
  if (lines.size() >= SqliteRows::kAtOnce && !writer.insertLines.Get()) {
    int code;
    const std::string sql = SqliteRows::Statement(
        "INSERT INTO archived_lines(day, position, text, protein) VALUES", "(?, ?, ?, ?)");
    if (!writer.insertLines.Prepare(writer.db, sql.c_str(), &code)) {
      writeError_ = sqlite3_errmsg(writer.db);
      return false;
    }
  }
  const auto bind = [&](sqlite3_stmt* statement, int first, std::size_t at) {
    sqlite3_bind_int64(statement, first, day);
    sqlite3_bind_int64(statement, first + 1, static_cast<sqlite3_int64>(at));
    BindText(statement, first + 2, lines.Text(at));
    BindReal(statement, first + 3, lines.Protein(at));
  };
  for (; line + SqliteRows::kAtOnce <= lines.size(); line += SqliteRows::kAtOnce) {
    for (std::size_t i = 0; i < SqliteRows::kAtOnce; ++i) {
      // Parameters count from 1 with four to a row, so row 0 starts at 1, row 1 at 5 and row 2 at
      // 9.
      bind(writer.insertLines.Get(), static_cast<int>(4 * i + 1), line + i);
    }
    if (!Run(writer.insertLines, writer.db)) {
      return false;
    }
  }
  for (; line < lines.size(); ++line) {
    bind(writer.insertLine.Get(), 1, line);
    if (!Run(writer.insertLine, writer.db)) {
      return false;
    }
  }
  return true;
}

bool DayArchive::WriteDetails(Writer& writer, std::int64_t day, const ArchivedLines& lines) {
  // The details go kAtOnce to a statement as they are read: a long day's are never all held.
  // Each batch stays until its statement has run, which holds their texts without a copy.
  std::vector<std::pair<std::size_t, LineDetails>> batch;
  std::vector<std::string> added;
  batch.reserve(SqliteRows::kAtOnce);
  added.reserve(SqliteRows::kAtOnce);
  const auto bind = [&](sqlite3_stmt* statement, int first, std::size_t at) {
    sqlite3_bind_int64(statement, first, day);
    sqlite3_bind_int64(statement, first + 1, static_cast<sqlite3_int64>(batch[at].first));
    LineDetailsColumns::Bind(statement, first + 2, batch[at].second, added[at]);
  };
  // A full batch goes in one statement and a shorter one row by row; an empty batch writes nothing
  // and succeeds.
  const auto flush = [&] {
    // Has to equal the eight placeholders of the row text below, so that the rows start at
    // parameters 1, 9, 17 and so on.
    constexpr int kColumns = 2 + LineDetailsColumns::kCount;
    bool ok = true;
    if (batch.size() == SqliteRows::kAtOnce) {
      if (!writer.insertManyDetails.Get()) {
        int code;
        const std::string sql =
            SqliteRows::Statement("INSERT OR REPLACE INTO archived_line_details(day, position, " +
                                      std::string(LineDetailsColumns::kNames) + ") VALUES",
                                  "(?, ?, ?, ?, ?, ?, ?, ?)");
        if (!writer.insertManyDetails.Prepare(writer.db, sql.c_str(), &code)) {
          writeError_ = sqlite3_errmsg(writer.db);
          return false;
        }
      }
      for (std::size_t i = 0; i < batch.size(); ++i) {
        bind(writer.insertManyDetails.Get(), static_cast<int>(kColumns * i + 1), i);
      }
      ok = Run(writer.insertManyDetails, writer.db);
    } else {
      for (std::size_t i = 0; i < batch.size() && ok; ++i) {
        bind(writer.insertDetails.Get(), 1, i);
        ok = Run(writer.insertDetails, writer.db);
      }
    }
    batch.clear();
    added.clear();
    return ok;
  };
  const bool written = lines.ForEachDetails([&](std::size_t position, LineDetails&& details) {
    // Details that could not be read back are not written.
    if (!details.WellFormed()) {
      return true;
    }
    // Taken before the details are moved away. The two lists grow together, so one index means the
    // same line in both.
    added.push_back(details.added.ToIso());
    batch.emplace_back(position, std::move(details));
    return batch.size() < SqliteRows::kAtOnce || flush();
  });
  // What remains after the last full batch is fewer than kAtOnce rows, possibly none.
  return written && flush();
}

bool DayArchive::Write(Writer& writer, const Change& change) {
  if (const auto* add = std::get_if<AddDay>(&change)) {
    return WriteDay(writer, *add);
  }
  if (const auto* remove = std::get_if<RemoveDay>(&change)) {
    // A day added as -1 and undone before the commit was inserted moments ago under, say, id 8,
    // which so far stands in settling_ alone. Days settled by earlier commits are found by
    // Resolve.
    const auto mapped = settling_.find(remove->id);
    const std::int64_t id = mapped != settling_.end() ? mapped->second : Resolve(remove->id);
    sqlite3_bind_int64(writer.deleteLines.Get(), 1, id);
    sqlite3_bind_int64(writer.deleteDetails.Get(), 1, id);
    sqlite3_bind_int64(writer.deleteDay.Get(), 1, id);
    return Run(writer.deleteLines, writer.db) && Run(writer.deleteDetails, writer.db) &&
           Run(writer.deleteDay, writer.db);
  }
  const auto& put = std::get<PutState>(change);
  if (std::holds_alternative<std::monostate>(put.value)) {
    BindText(writer.deleteState.Get(), 1, put.key);
    return Run(writer.deleteState, writer.db);
  }
  BindText(writer.putState.Get(), 1, put.key);
  if (const auto* number = std::get_if<double>(&put.value)) {
    sqlite3_bind_double(writer.putState.Get(), 2, *number);
  } else {
    BindText(writer.putState.Get(), 2, std::get<std::string>(put.value));
  }
  return Run(writer.putState, writer.db);
}

// Leaves the queue untouched, so after a failure the same changes are there for the next attempt;
// Committed is what empties it.
bool DayArchive::WritePending(sqlite3* db, std::string* error) {
  // Prepared for each commit: the store may reconnect between commits (a full disk).
  Writer writer;
  writer.db = db;
  int code = SQLITE_OK;
  const std::string insertDetails = "INSERT OR REPLACE INTO archived_line_details(day, position, " +
                                    std::string(LineDetailsColumns::kNames) +
                                    ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
  // The chain stops at the first statement that fails, so the connection's message below belongs
  // to that one.
  const bool prepared =
      writer.insertDay.Prepare(db,
                               "INSERT INTO archived_days(id, started, cleared, total, target, "
                               "line_count) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                               &code) &&
      writer.insertLine.Prepare(
          db, "INSERT INTO archived_lines(day, position, text, protein) VALUES(?1, ?2, ?3, ?4)",
          &code) &&
      // Details left at a place by an earlier day of the same id are that day's no more.
      writer.insertDetails.Prepare(db, insertDetails.c_str(), &code) &&
      writer.deleteLines.Prepare(db, "DELETE FROM archived_lines WHERE day = ?1", &code) &&
      writer.deleteDetails.Prepare(db, "DELETE FROM archived_line_details WHERE day = ?1", &code) &&
      writer.deleteDay.Prepare(db, "DELETE FROM archived_days WHERE id = ?1", &code) &&
      writer.putState.Prepare(db,
                              "INSERT INTO archive_state(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              &code) &&
      writer.deleteState.Prepare(db, "DELETE FROM archive_state WHERE key = ?1", &code);
  if (!prepared) {
    *error = std::string("writing the past days: ") + sqlite3_errmsg(db);
    return false;
  }
  // Drops pairs left by an attempt that did not reach Committed; its days claim their ids afresh.
  settling_.clear();
  // Order matters: a day's insert has to precede its removal, and the last value queued for a key
  // has to win.
  for (const Change& change : pending_) {
    if (!Write(writer, change)) {
      *error = "writing the past days: " + writeError_;
      return false;
    }
  }
  return true;
}

void DayArchive::Committed() {
  pending_.clear();
  // Provisional ids count down and are not reused, so no new pair meets an old one under the same
  // key.
  settled_.merge(settling_);
  settling_.clear();
  if (unread_ && store_.Database()) {
    // The file is reachable at last: what it holds now includes what was just written.
    std::string error;
    // On success the list comes from the file, now or at the next TakeDays, with stored ids in
    // place of provisional ones. On failure unread_ stays set and the next commit tries again.
    if (Read(&error)) {
      unread_ = false;
    } else {
      Log::Error("cannot read the past days: " + error);
    }
  }
}

// Counts queued changes, not distinct keys: one clear and one remembered target give "the past
// days (1 cleared day, 2 values of the day in progress)".
std::string DayArchive::PendingDescription() const {
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t values = 0;
  for (const Change& change : pending_) {
    added += std::holds_alternative<AddDay>(change) ? 1 : 0;
    removed += std::holds_alternative<RemoveDay>(change) ? 1 : 0;
    values += std::holds_alternative<PutState>(change) ? 1 : 0;
  }
  std::vector<std::string> parts;
  if (added > 0) {
    parts.push_back(std::to_string(added) + (added == 1 ? " cleared day" : " cleared days"));
  }
  if (removed > 0) {
    parts.push_back(std::to_string(removed) + (removed == 1 ? " undone clear" : " undone clears"));
  }
  if (values > 0) {
    parts.push_back(std::to_string(values) + (values == 1 ? " value of the day in progress"
                                                          : " values of the day in progress"));
  }
  std::string text = "the past days (";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text += (i > 0 ? ", " : "") + parts[i];
  }
  return text + ")";
}
