/*
 * Keeps the logged foods in memory under two indexes, foods_ by code and name and byLast_ by the
 * running count of their last logging, and carries their changes to a SQLite table. Read fills
 * both indexes from the file. Remember, Amend and the forgetting of old own foods change the
 * memory at once and queue the affected key in pending_ through Changed. The store then calls
 * WritePending within its commit and Committed after it, and only Committed empties the queue.
 * byLast_ points into foods_, so the two must change together.
 */
#include "diary/food_memory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "history/line_details_columns.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// Own foods share code 0 and are told apart by name, while catalogue foods have an empty name, so
// the pair is the key. WritePending's upsert relies on this key as its conflict target.
constexpr const char* kTable =
    "CREATE TABLE remembered_foods(food INTEGER NOT NULL, name TEXT NOT NULL, amount REAL, "
    "protein REAL NOT NULL, times INTEGER NOT NULL, last INTEGER NOT NULL, "
    "PRIMARY KEY(food, name)) STRICT, WITHOUT ROWID";

// The row as a remembered food, or nothing when its parts are damaged or disagree.
std::optional<RememberedFood> ReadRow(sqlite3_stmt* row, const SqliteStatement& select) {
  RememberedFood food;
  const sqlite3_int64 code = sqlite3_column_int64(row, 0);
  // The range is checked on the 64-bit value, because narrowing to int first could turn a huge
  // code into one that looks valid.
  if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || code < 0 ||
      code > LineDetails::kLastFoodCode || sqlite3_column_type(row, 1) != SQLITE_TEXT) {
    return std::nullopt;
  }
  food.food = static_cast<int>(code);
  food.name = select.ColumnText(1);
  const bool hasAmount = sqlite3_column_type(row, 2) != SQLITE_NULL;
  food.amount = LineDetailsColumns::StoredFloat(row, 2);
  const std::optional<float> protein = LineDetailsColumns::StoredFloat(row, 3);
  food.times = sqlite3_column_int64(row, 4);
  food.last = sqlite3_column_int64(row, 5);
  // An own food has a name and no amount, a catalogue food an amount and no name: code 0 with
  // amount 50 is refused, and so is code 12 with a name. hasAmount looks at the column itself, so
  // a non-null amount refuses an own food whatever StoredFloat makes of it.
  const bool partsAgree = food.IsOwnFood()
                              ? !hasAmount && food.name.size() <= LineDetails::kMostNameBytes
                              : food.amount.has_value() && food.name.empty();
  // A row at the largest count is refused because lastUse_ would start there, and Remember takes
  // nothing more once lastUse_ has reached it.
  if (!partsAgree || !protein || sqlite3_column_type(row, 4) != SQLITE_INTEGER ||
      sqlite3_column_type(row, 5) != SQLITE_INTEGER || food.times < 1 || food.last < 1 ||
      food.last == std::numeric_limits<std::int64_t>::max()) {
    return std::nullopt;
  }
  food.protein = *protein;
  return food;
}

}  // namespace

StoreSchema& FoodMemory::Declare(StoreSchema& schema) {
  return schema.AddTable("remembered_foods", kTable);
}

// The store is held by reference and told of this object's end in the destructor, so it has to
// outlive the memory.
FoodMemory::FoodMemory(SqlitePreferenceStore& store) : store_(store) {
  Read();
  store_.Attach(this);
}

FoodMemory::~FoodMemory() {
  store_.Detach(this);
}

void FoodMemory::Read() {
  sqlite3* db = store_.Database();
  unread_ = db == nullptr;
  if (!db) {
    return;  // a store waiting for space: read at the first commit that reaches the file
  }
  SqliteStatement select;
  int code;
  std::size_t damaged = 0;
  if (select.Prepare(db, "SELECT food, name, amount, protein, times, last FROM remembered_foods",
                     &code)) {
    while ((code = select.Step()) == SQLITE_ROW) {
      std::optional<RememberedFood> food = ReadRow(select.Get(), select);
      if (!food) {
        ++damaged;
        continue;
      }
      // Two rows logged at the same count: the second is no food of its own.
      if (byLast_.count(food->last) != 0) {
        ++damaged;
        continue;
      }
      // Counting goes on from the highest count in the file: after rows with 3 and 7, the next
      // food logged gets 8.
      lastUse_ = std::max(lastUse_, food->last);
      ownFoods_ += food->IsOwnFood() ? 1 : 0;
      // The key copies the name before the food is moved into the map. byLast_ may then point at
      // the stored food, since a std::map keeps its elements in place when others come and go.
      Key key{food->food, food->name};
      const auto [it, added] = foods_.emplace(std::move(key), std::move(*food));
      byLast_.emplace(it->second.last, &it->second);
    }
  }
  // After a full read the code is SQLITE_DONE, so this catches a failed prepare as well as a read
  // that broke off. The foods read until then are kept.
  if (code != SQLITE_DONE) {
    Log::Error(std::string("cannot read the foods logged before: ") + sqlite3_errmsg(db));
  }
  if (damaged > 0) {
    Log::Error(std::to_string(damaged) + (damaged == 1 ? " food" : " foods") +
               " logged before cannot be read and are left out");
  }
  // A file that kept more own foods than are remembered loses the oldest at the next change.
  while (ownFoods_ > kMostOwnFoods) {
    ForgetOldestOwnFood();
  }
}

// The queue is emptied before Read, because Read may queue deletions of surplus own foods that
// have yet to be written.
void FoodMemory::Committed() {
  pending_.clear();
  if (unread_ && store_.Database()) {
    // The file is reachable at last: what it holds now includes what was just written.
    foods_.clear();
    byLast_.clear();
    ownFoods_ = 0;
    Read();
    ++revision_;
  }
}

// Call this after foods_ has changed: it queues a copy of the food as it stands, or a deletion if
// the key is gone. Several changes to one key before a commit become one write.
void FoodMemory::Changed(const Key& key) {
  const auto it = foods_.find(key);
  pending_[key] = it == foods_.end() ? std::nullopt : std::optional<RememberedFood>(it->second);
  ++revision_;
}

void FoodMemory::ForgetOldestOwnFood() {
  for (auto it = byLast_.begin(); it != byLast_.end(); ++it) {
    if (it->second->IsOwnFood()) {
      // The key is copied first because erasing the food destroys its name. Changed comes after
      // the erasure, so that it queues a deletion, and the return is needed because the iterator
      // is no longer valid.
      const Key key{0, it->second->name};
      byLast_.erase(it);
      foods_.erase(key);
      --ownFoods_;
      Changed(key);
      return;
    }
  }
}

void FoodMemory::Remember(const LineDetails& line) {
  if (!line.WellFormed() || lastUse_ == std::numeric_limits<std::int64_t>::max()) {
    return;
  }
  Key key{line.food, line.IsOwnFood() ? line.name : std::string()};
  auto [it, added] = foods_.try_emplace(key);
  RememberedFood& food = it->second;
  food.food = line.food;
  food.name = key.second;
  food.amount = line.amount;
  food.protein = line.protein;
  // Taking the minimum before adding keeps a count at the largest value where it is instead of
  // overflowing.
  food.times = std::min(food.times, std::numeric_limits<std::int64_t>::max() - 1) + 1;
  // The old place goes before the count changes, or byLast_ would list the food twice. With last
  // at 4 and lastUse_ at 9, entry 4 is removed and entry 10 added.
  byLast_.erase(food.last);
  food.last = ++lastUse_;
  byLast_.emplace(food.last, &food);
  Changed(key);
  // ownFoods_ is raised only for an own food that is new. The 501st name pushes out the oldest,
  // which cannot be the one just logged, as that is the newest.
  if (added && line.IsOwnFood() && ++ownFoods_ > kMostOwnFoods) {
    ForgetOldestOwnFood();
  }
}

// The count and time of logging stay as they were, so byLast_ needs no change. A food that is not
// remembered is not added.
void FoodMemory::Amend(const LineDetails& line) {
  const auto it = foods_.find(Key{line.food, line.IsOwnFood() ? line.name : std::string()});
  if (it == foods_.end() || !line.WellFormed()) {
    return;
  }
  it->second.amount = line.amount;
  it->second.protein = line.protein;
  Changed(it->first);
}

// The name counts only for code 0. The pointer holds until the food is forgotten or the table is
// read again.
const RememberedFood* FoodMemory::Find(int food, std::string_view name) const {
  const auto it = foods_.find(Key{food, std::string(food == 0 ? name : std::string_view())});
  return it == foods_.end() ? nullptr : &it->second;
}

std::vector<const RememberedFood*> FoodMemory::All() const {
  std::vector<const RememberedFood*> all;
  all.reserve(foods_.size());
  for (const auto& [key, food] : foods_) {
    all.push_back(&food);
  }
  return all;
}

std::vector<const RememberedFood*> FoodMemory::Recent(std::size_t most) const {
  std::vector<const RememberedFood*> recent;
  for (auto it = byLast_.rbegin(); it != byLast_.rend() && recent.size() < most; ++it) {
    recent.push_back(it->second);
  }
  return recent;
}

bool FoodMemory::WritePending(sqlite3* db, std::string* error) {
  int code = SQLITE_OK;
  if (preparedFor_ != db) {
    // Cleared before preparing, so if either statement fails the next commit prepares both again.
    preparedFor_ = nullptr;
    if (!upsert_.Prepare(db,
                         "INSERT INTO remembered_foods(food, name, amount, protein, times, last) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(food, name) DO UPDATE SET "
                         "amount = excluded.amount, protein = excluded.protein, "
                         "times = excluded.times, last = excluded.last",
                         &code) ||
        !remove_.Prepare(db, "DELETE FROM remembered_foods WHERE food = ?1 AND name = ?2", &code)) {
      *error = std::string("writing the foods logged before: ") + sqlite3_errmsg(db);
      return false;
    }
    preparedFor_ = db;
  }
  for (const auto& [key, food] : pending_) {
    SqliteStatement& statement = food ? upsert_ : remove_;
    sqlite3_stmt* raw = statement.Get();
    sqlite3_bind_int(raw, 1, key.first);
    // SQLITE_STATIC makes SQLite use the key's bytes without copying them, so pending_ must not
    // change before the step has run.
    sqlite3_bind_text(raw, 2, key.second.data(), static_cast<int>(key.second.size()),
                      SQLITE_STATIC);
    if (food) {
      if (food->amount) {
        sqlite3_bind_double(raw, 3, static_cast<double>(*food->amount));
      }
      sqlite3_bind_double(raw, 4, static_cast<double>(food->protein));
      sqlite3_bind_int64(raw, 5, food->times);
      sqlite3_bind_int64(raw, 6, food->last);
    }
    code = statement.Step();
    statement.Reset();
    if (code != SQLITE_DONE) {
      *error = std::string("writing the foods logged before: ") + sqlite3_errmsg(db);
      // The whole queue stays in place after a failure, so the next commit tries every key again.
      return false;
    }
  }
  return true;
}
