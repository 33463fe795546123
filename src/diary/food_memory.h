// FoodMemory: the foods the user has logged, remembered across days in a table of the store's
// file (remembered_foods) and written in the store's commit with the keys of the same frame.
// Every catalogue food logged is kept with the amount logged last; every own food by its name
// with the protein logged last, up to kMostOwnFoods names (the least recently logged go first).
// The food categories show the newest as recent foods, the search finds the own foods by name
// and puts foods logged before first. A row that cannot be read is left out with one error
// line at open and written over when its food is logged again; it never stops a commit.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diary/remembered_food.h"
#include "history/line_details.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_extension.h"
#include "platform/prefs/store_schema.h"

class SqlitePreferenceStore;

class FoodMemory : public StoreExtension {
 public:
  static constexpr std::size_t kMostOwnFoods = 500;

  static StoreSchema& Declare(StoreSchema& schema);
  // Reads the table (the store must have been opened with Declare()) and joins the store's
  // commits.
  explicit FoodMemory(SqlitePreferenceStore& store);
  ~FoodMemory() override;
  FoodMemory(const FoodMemory&) = delete;
  FoodMemory& operator=(const FoodMemory&) = delete;

  // A line of this food was added: it is logged once more, and newest.
  void Remember(const LineDetails& line);
  // A line of this food was changed to `line`'s amount and protein: what is remembered of the
  // food says so, without counting it again.
  void Amend(const LineDetails& line);

  const RememberedFood* Find(int food, std::string_view name) const;
  // The `most` foods logged last, newest first.
  std::vector<const RememberedFood*> Recent(std::size_t most) const;
  // Every food remembered, catalogue and own.
  std::vector<const RememberedFood*> All() const;
  // Changes with every change of what is remembered.
  unsigned Revision() const { return revision_; }

  bool HasPendingWrites() const override { return !pending_.empty(); }
  bool WritePending(sqlite3* db, std::string* error) override;
  void Committed() override;

 private:
  using Key = std::pair<int, std::string>;
  void Read();
  void Changed(const Key& key);
  void ForgetOldestOwnFood();

  SqlitePreferenceStore& store_;
  std::map<Key, RememberedFood> foods_;
  // The same foods by when they were logged last (no two share it), oldest first.
  std::map<std::int64_t, const RememberedFood*> byLast_;
  std::size_t ownFoods_ = 0;
  std::int64_t lastUse_ = 0;
  unsigned revision_ = 0;
  // What the next commit writes for each key: the food, or nothing to delete it.
  std::map<Key, std::optional<RememberedFood>> pending_;
  SqliteStatement upsert_;
  SqliteStatement remove_;
  sqlite3* preparedFor_ = nullptr;
  // Whether the file's rows are still unread (the store opened on a full disk).
  bool unread_ = false;
};
