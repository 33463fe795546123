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

  // Every past day, oldest first. A row that cannot be read is left out with a line in
  // *problems (it stays on the disk); *largestId is the largest id of any row, read or not.
  // False with *error when the query itself fails.
  static bool ReadDays(sqlite3* db, std::vector<DaySummary>* days, std::int64_t* largestId,
                       std::vector<std::string>* problems, std::string* error);
  // The lines of one past day in their order, with their details when `withDetails` (a file
  // written before the details were kept has no table for them). *damaged (when given)
  // counts the lines whose details cannot be read or do not agree with the line's protein:
  // they are left out, the lines stay. A reader of many days passes `reused`, which is
  // prepared at the first day and serves every day after (with the same `withDetails`).
  static bool ReadLines(sqlite3* db, std::int64_t day, std::vector<ArchivedLine>* lines,
                        std::string* error, bool withDetails = true, std::size_t* damaged = nullptr,
                        SqliteStatement* reused = nullptr);
  struct State {
    std::optional<LocalDateTime> dayStarted;
    std::optional<LocalDateTime> dayKept;
    std::optional<RememberedTarget> lastTarget;
  };
  static bool ReadState(sqlite3* db, State* state, std::string* error);
};
