// LineProteinTable: each line's protein and details, kept beside the diary's own keys in two
// tables of the store's file and written in the store's commit with the keys of the same
// frame. A row holds a line's position in the day's list, the line itself and its protein
// (line_proteins) or its details (line_details: the food, the amount and unit, the protein and
// the time added, see LineDetailsColumns); a row whose line is not the day's line at its
// position (left by a longer list, or the day's line written by a build that kept no proteins
// or no details) says nothing. Rows past the day's last line stay, as the diary's own keys
// past "Count" do. Details that cannot be read, or whose protein is not the line's, are left
// out with one error line for the read.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "diary/diary_lines.h"
#include "diary/line_record.h"
#include "history/line_details.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_extension.h"
#include "platform/prefs/store_schema.h"

class SqlitePreferenceStore;

class LineProteinTable : public StoreExtension {
 public:
  static StoreSchema& Declare(StoreSchema& schema);
  // Joins the store's commits; the store must have been opened with Declare().
  explicit LineProteinTable(SqlitePreferenceStore& store);
  ~LineProteinTable() override;
  LineProteinTable(const LineProteinTable&) = delete;
  LineProteinTable& operator=(const LineProteinTable&) = delete;

  // The protein of each of `lines` (the day's list), where a row tells it.
  std::vector<std::optional<float>> Read(std::span<const std::string> lines) const;
  // The same from the table of any connection to a store file that has it (export reads a
  // file the app may hold open), without what waits for the app's next commit. A stored
  // protein that is not a finite 32-bit float is damage: left out, its position in *damaged.
  static bool ReadStored(sqlite3* db, std::span<const std::string> lines,
                         std::vector<std::optional<float>>* proteins, std::string* error,
                         std::vector<std::size_t>* damaged = nullptr);
  // The protein and details of each of `lines`, where the rows tell them.
  std::vector<LineRecord> ReadRecords(std::span<const std::string> lines) const;
  // The same of the one line `line` at `position`.
  LineRecord ReadRecord(std::size_t position, const std::string& line) const;
  // The details of each of `lines` from the table of any connection to a store file that has
  // it; *damaged counts the rows of the day's lines whose details cannot be read.
  static bool ReadStoredDetails(sqlite3* db, std::span<const std::string> lines,
                                std::vector<std::optional<LineDetails>>* details,
                                std::size_t* damaged, std::string* error);
  // In memory at once, on the disk with the next commit. A line put without details has none
  // (a row of details left at its position goes).
  void Put(std::size_t position, const std::string& line, std::optional<float> protein);
  void Put(std::size_t position, const std::string& line, const LineRecord& record);
  // Put for every position from `from` on of `lines`, with `records` by the same position (as
  // far as both reach), holding the lines shared rather than copied: a removal near the top of
  // a long day moves every later row.
  void PutFrom(std::size_t from, const DiaryLines& lines, std::vector<LineRecord> records);

  bool HasPendingWrites() const override { return run_ || !pending_.empty(); }
  bool WritePending(sqlite3* db, std::string* error) override;
  void Committed() override {
    pending_.clear();
    run_.reset();
  }
  std::string PendingDescription() const override;

 private:
  struct Row {
    std::string line;
    LineRecord record;
  };
  // Rows from `from` to the end of both lists; the rows of pending_ are newer.
  struct Run {
    std::size_t from = 0;
    DiaryLines lines;
    std::vector<LineRecord> records;
    std::size_t End() const { return std::min(lines.size(), records.size()); }
  };
  bool Prepare(sqlite3* db, std::string* error);
  // With `detailsGone`, the row's details were deleted already: only new ones are written.
  bool WriteRow(std::size_t position, const std::string& line, const LineRecord& record,
                sqlite3* db, std::string* error, bool detailsGone = false);

  SqlitePreferenceStore& store_;
  std::optional<Run> run_;
  std::map<std::size_t, Row> pending_;
  // Prepared once for the connection they were prepared on; the store may open another one
  // after a full disk, and the statements then keep the old one alive until they are replaced.
  SqliteStatement upsert_;
  SqliteStatement upsertDetails_;
  SqliteStatement deleteDetails_;
  SqliteStatement deleteDetailsRange_;
  sqlite3* preparedFor_ = nullptr;
  mutable std::set<std::size_t> saidDamaged_;
};
