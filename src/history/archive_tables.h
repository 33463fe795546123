// ArchiveTables: the archive's tables in the preference store's database and how they are
// read. Past days and their lines, and a few values of the day in progress (when it began,
// the last target). The app's own archive and the export command read them alike; only
// the archive writes them, inside the store's commit.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/archive_ids.h"
#include "history/archived_line.h"
#include "history/day_summary.h"
#include "history/remembered_target.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_schema.h"

class ArchiveTables {
 public:
  static constexpr const char* kDayStartedKey = "day_started";
  static constexpr const char* kDayKeptKey = "day_kept";
  static constexpr const char* kLastTargetKey = "last_target";
  static constexpr const char* kLastTargetAtKey = "last_target_at";

  // Declares the tables to the store, which creates and checks them.
  static StoreSchema& Declare(StoreSchema& schema);
  // The store's schema with these tables.
  static StoreSchema Schema();

  // Every past day, oldest first. A day that is damaged is left out with a line in *problems
  // (it stays on the disk): an id no day is given, an unreadable date or line count, a line
  // count its lines do not match, a total beyond a 32-bit float; so are lines of no day. A
  // target beyond a 32-bit float is left out of its day. *largestId is the largest id of any
  // row, read or not, and `taken` (when given) gets every id a row holds. False with *error
  // when a query itself fails. Without `checkLines` the days' lines are taken to match their
  // counts unread: for a file known to be as the app left it, with no damage found in it.
  static bool ReadDays(sqlite3* db, std::vector<DaySummary>* days, std::int64_t* largestId,
                       std::vector<std::string>* problems, std::string* error,
                       ArchiveIds* taken = nullptr, bool checkLines = true);
  // The lines of one past day in their order, with their details when `withDetails` (a file
  // written before the details were kept has no table for them). *damaged (when given)
  // counts the lines whose details cannot be read or do not agree with the line's protein:
  // they are left out, the lines stay. A reader of many days passes `reused`, which is
  // prepared at the first day and serves every day after (with the same `withDetails`). A
  // protein no line can have (not a finite 32-bit float) is left out, with a line in *problems
  // when given.
  static bool ReadLines(sqlite3* db, std::int64_t day, std::vector<ArchivedLine>* lines,
                        std::string* error, bool withDetails = true, std::size_t* damaged = nullptr,
                        SqliteStatement* reused = nullptr,
                        std::vector<std::string>* problems = nullptr);
  struct State {
    std::optional<LocalDateTime> dayStarted;
    std::optional<LocalDateTime> dayKept;
    std::optional<RememberedTarget> lastTarget;
  };
  // A last target beyond a 32-bit float is left out, with a line in *problems when given.
  static bool ReadState(sqlite3* db, State* state, std::string* error,
                        std::vector<std::string>* problems = nullptr);
};
