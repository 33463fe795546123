// LineProteinTable: each line's protein and details, kept beside the diary's own keys in two
// tables of the store's file and written in the store's commit with the keys of the same
// frame. A row holds a line's position in the day's list, the line itself and its protein
// (line_proteins) or its details (line_details: the food, the amount and unit, the protein and
// the time added, see LineDetailsColumns); a row whose line is not the day's line at its
// position (left by a longer list, or the day's line written by a build that kept no proteins
// or no details) says nothing. Rows past the day's last line stay, as the diary's own keys
// past "Count" do. Details that cannot be read, or whose protein is not the line's, are left
// out with one error line for the read. When lines move (a removal, or its undo), their rows
// move with them in the file, a few statements for the whole run, never read into memory. A
// cleared day's details are lent from the rows (KeptDetails) rather than read into memory.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "diary/day_records.h"
#include "diary/line_record.h"
#include "history/line_details.h"
#include "history/line_details_source.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_extension.h"
#include "platform/prefs/store_schema.h"

class SqlitePreferenceStore;
class StoredLineDetails;

class LineProteinTable : public StoreExtension {
 public:
  static StoreSchema& Declare(StoreSchema& schema);
  // Joins the store's commits; the store must have been opened with Declare().
  explicit LineProteinTable(SqlitePreferenceStore& store);
  ~LineProteinTable() override;
  LineProteinTable(const LineProteinTable&) = delete;
  LineProteinTable& operator=(const LineProteinTable&) = delete;

  // Every read below sees what waits for the next commit as already written.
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
  // The protein and details of the day's line at `position`, which is `line`.
  LineRecord ReadRecord(std::size_t position, const std::string& line) const;
  // The details of those of `lines` that have some, for the lines' `proteins` as Read gives
  // them (details that name another protein are not the line's).
  DayRecords::Details ReadDetails(std::span<const std::string> lines,
                                  std::span<const std::optional<float>> proteins) const;
  // The same details read from the table whenever they are asked for instead of held: null
  // while changes wait for the next commit (ReadDetails gives them then). A commit that writes
  // rows of the table first has each source it lent that was not read in the same commit read
  // its details into memory, so a source goes on giving what the rows held when it was made.
  std::shared_ptr<const LineDetailsSource> KeptDetails(
      std::shared_ptr<const std::vector<std::string>> lines) const;
  // The details of each of `lines` from the table of any connection to a store file that has
  // it; *damaged counts the rows of the day's lines whose details cannot be read.
  static bool ReadStoredDetails(sqlite3* db, std::span<const std::string> lines,
                                std::vector<std::optional<LineDetails>>* details,
                                std::size_t* damaged, std::string* error);
  // In memory at once, on the disk with the next commit. A line put without details has none
  // (a row of details left at its position goes).
  void Put(std::size_t position, const std::string& line, std::optional<float> protein);
  void Put(std::size_t position, const std::string& line, const LineRecord& record);
  // The rows at the positions from `from` up to `to` move `by` places (-1 when a line before
  // them is removed, 1 when one is put back before them), as their lines do. Every place they
  // move to holds afterwards the row moved there, or none where no row stood to move; the
  // places they leave and no row reaches keep what they held.
  void Move(std::size_t from, std::size_t to, int by);

  // Calls `visit` with each stored row of details at a position below `limit` (its position,
  // its line and the statement at the row, whose details begin at column 2), in the order of
  // their positions; an error reading them is logged.
  void ForEachStoredRow(
      std::size_t limit,
      const std::function<void(std::size_t, std::string_view, sqlite3_stmt*)>& visit) const;
  // "the details of N lines of the day cannot be read ...", when N is not 0.
  static void SayDamaged(std::size_t damaged);
  // Whether stored details are the line's, as the commit writes them: well-formed ones (read
  // back) that say the line's protein.
  static bool Agree(const std::optional<LineDetails>& details, const std::optional<float>& protein);
  // The number of the store's commit being written, or of the last one begun.
  std::uint64_t CommitsBegun() const;

  bool HasPendingWrites() const override { return !pending_.empty(); }
  bool WritePending(sqlite3* db, std::string* error) override;
  void Committed() override { pending_.clear(); }
  std::string PendingDescription() const override;

 private:
  struct PutRow {
    std::size_t position = 0;
    std::string line;
    LineRecord record;
  };
  struct MoveRows {
    std::size_t from = 0;
    std::size_t to = 0;
    int by = 0;
  };
  using Change = std::variant<PutRow, MoveRows>;
  // One of the two tables, as a move rewrites it.
  struct Table {
    std::string name;
    std::string columns;  // after the position, as the table lists them
    SqliteStatement held;
    SqliteStatement move;
    SqliteStatement clear;
  };

  // The places the row at `position` stands at once the changes from `first` on are written.
  void Follow(std::size_t position, std::size_t first, std::vector<std::size_t>& places) const;
  // Where the row at `position` after every change stood before them, or the put that wrote it.
  std::variant<std::size_t, const PutRow*> Origin(std::size_t position) const;
  // How far past `lines` rows may stand that the changes move into them.
  std::size_t ReadLimit(std::size_t lines) const;

  bool Prepare(sqlite3* db, std::string* error);
  bool Prepare(Table& table, sqlite3* db);
  bool WriteRow(const PutRow& row, sqlite3* db, std::string* error);
  bool WriteMove(Table& table, const MoveRows& move, sqlite3* db, std::string* error);

  SqlitePreferenceStore& store_;
  std::vector<Change> pending_;
  // Prepared once for the connection they were prepared on; the store may open another one
  // after a full disk, and the statements then keep the old one alive until they are replaced.
  SqliteStatement upsert_;
  SqliteStatement upsertDetails_;
  SqliteStatement deleteDetails_;
  Table proteinRows_;
  Table detailRows_;
  sqlite3* preparedFor_ = nullptr;
  mutable std::set<std::size_t> saidDamaged_;
  // The sources KeptDetails made, while anyone holds them.
  mutable std::vector<std::weak_ptr<StoredLineDetails>> lent_;
};
