// LineProteinTable: each line's protein, kept beside the diary's own keys in a table of the
// store's file and written in the store's commit with the keys of the same frame. A row holds
// a line's position in the day's list, the line itself and its protein; a row whose line is
// not the day's line at its position (left by a longer list, or the day's line written by a
// build that kept no proteins) says nothing. Rows past the day's last line stay, as the
// diary's own keys past "Count" do.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
  // file the app may hold open), without what waits for the app's next commit.
  static bool ReadStored(sqlite3* db, std::span<const std::string> lines,
                         std::vector<std::optional<float>>* proteins, std::string* error);
  // In memory at once, on the disk with the next commit.
  void Put(std::size_t position, const std::string& line, std::optional<float> protein);

  bool HasPendingWrites() const override { return !pending_.empty(); }
  bool WritePending(sqlite3* db, std::string* error) override;
  void Committed() override { pending_.clear(); }

 private:
  struct Row {
    std::string line;
    std::optional<float> protein;
  };

  SqlitePreferenceStore& store_;
  std::map<std::size_t, Row> pending_;
  // Prepared once for the connection it was prepared on; the store may open another one
  // after a full disk, and the statement then keeps the old one alive until it is replaced.
  SqliteStatement upsert_;
  sqlite3* preparedFor_ = nullptr;
};
