// DayArchive: the past days, kept in tables of their own in the preference store's database.
// Every change shows at once in memory and reaches the disk in the store's next commit,
// inside the same transaction as the keys changed in that frame: archiving a cleared day in
// the frame of the clear leaves the store, after a crash at any moment, either with the day
// and without its archive or cleared and with it. The summaries of all past days are held in
// memory (a few dozen bytes a day), read at opening from a file that needs checking and else
// when first asked for; a day's lines are read when they are asked for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "history/archive_ids.h"
#include "history/archived_line.h"
#include "history/archived_lines.h"
#include "history/date_index.h"
#include "history/day_summary.h"
#include "history/remembered_target.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_extension.h"

class SqlitePreferenceStore;

class DayArchive : public StoreExtension {
 public:
  // Reads the archive from the store (opened with ArchiveTables::Schema()) and joins
  // its commits. Null with *error when the tables cannot be read.
  static std::unique_ptr<DayArchive> Open(SqlitePreferenceStore& store, std::string* error);
  ~DayArchive() override;

  // Past days, newest first: index 0 is the day cleared last.
  std::size_t DayCount() const;
  const DaySummary& NewestFirst(std::size_t index) const;
  std::optional<DaySummary> Find(std::int64_t id) const;
  // The day's lines in their order; empty for an unknown day or with an error line when they
  // cannot be read.
  std::vector<ArchivedLine> Lines(std::int64_t id) const;

  // The past days by their dates, made when first asked for and kept up to date from then on.
  const DateIndex& Dates() const;

  // Adds a cleared day (its id is chosen here) and returns its id. While the file's archive is
  // unread the id is a provisional one that no stored day can have; the commit that writes
  // the day gives it the file's next free id, and the provisional id goes on naming it.
  std::int64_t Add(DaySummary summary, std::vector<ArchivedLine> lines);
  // The same for lines held as a long day is: kept shared, not copied, until the commit.
  std::int64_t AddShared(DaySummary summary, ArchivedLines lines);
  // Takes a day out again (undoing its clear), by the id Add returned.
  void Remove(std::int64_t id);

  // When the day in progress began: set by its first line, forgotten when it is cleared.
  const std::optional<LocalDateTime>& DayStarted() const { return dayStarted_; }
  void SetDayStarted(const std::optional<LocalDateTime>& started);
  // The date on which the user chose to keep the day in progress rather than start a new one.
  const std::optional<LocalDateTime>& DayKept() const { return dayKept_; }
  void SetDayKept(const std::optional<LocalDateTime>& kept);
  const std::optional<RememberedTarget>& LastTarget() const { return lastTarget_; }
  void RememberTarget(const RememberedTarget& target);

  // Changes since the last commit.
  std::size_t PendingChanges() const { return pending_.size(); }

  bool HasPendingWrites() const override { return !pending_.empty(); }
  bool WritePending(sqlite3* db, std::string* error) override;
  void Committed() override;
  std::string PendingDescription() const override;

 private:
  struct AddDay {
    DaySummary summary;
    ArchivedLines lines;
  };
  struct RemoveDay {
    std::int64_t id;
  };
  struct PutState {
    std::string key;
    std::variant<std::monostate, double, std::string> value;  // monostate: delete the key
  };
  using Change = std::variant<AddDay, RemoveDay, PutState>;

  // The statements of one commit, and, while the file's archive is unread, the ids its rows
  // hold (read when the commit first needs one).
  struct Writer {
    sqlite3* db = nullptr;
    SqliteStatement insertDay;
    SqliteStatement insertLine;
    SqliteStatement insertLines;  // SqliteRows::kAtOnce of them, prepared when first needed
    SqliteStatement insertDetails;
    SqliteStatement insertManyDetails;
    SqliteStatement deleteLines;
    SqliteStatement deleteDetails;
    SqliteStatement deleteDay;
    SqliteStatement putState;
    SqliteStatement deleteState;
    std::optional<ArchiveIds> fileIds;
  };

  explicit DayArchive(SqlitePreferenceStore& store) : store_(store) {}
  bool Read(std::string* error);
  bool ReadDays(std::vector<std::string>* problems, std::string* error) const;
  // Reads the days, when their reading waits (see Read).
  void TakeDays() const;
  bool Write(Writer& writer, const Change& change);
  bool WriteDay(Writer& writer, const AddDay& add);
  bool WriteLines(Writer& writer, std::int64_t day, const ArchivedLines& lines);
  bool WriteDetails(Writer& writer, std::int64_t day, const ArchivedLines& lines);
  bool Run(SqliteStatement& statement, sqlite3* db);
  void PutTime(const char* key, const std::optional<LocalDateTime>& time);
  // The stored id of a day, for a provisional id that a commit has settled.
  std::int64_t Resolve(std::int64_t id) const;

  SqlitePreferenceStore& store_;
  mutable std::vector<DaySummary> days_;  // in the order they were cleared, oldest first
  mutable ArchiveIds ids_;
  mutable bool daysUnread_ = false;
  // Provisional ids go down from -1, where no stored day can be.
  std::int64_t nextProvisional_ = -1;
  // Provisional ids and the stored ids that commits gave their days; `settling_` holds those
  // of the commit being written until it is on the disk.
  std::map<std::int64_t, std::int64_t> settled_;
  std::map<std::int64_t, std::int64_t> settling_;
  std::optional<LocalDateTime> dayStarted_;
  std::optional<LocalDateTime> dayKept_;
  std::optional<RememberedTarget> lastTarget_;
  mutable std::optional<DateIndex> dates_;
  std::vector<Change> pending_;
  std::string writeError_;
  // Whether the file's archive is still unread (the store opened on a full disk, or its days
  // could not be read when first asked for).
  mutable bool unread_ = false;
};
