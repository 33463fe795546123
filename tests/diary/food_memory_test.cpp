// The foods logged before, in the store's file: each food once with what it was logged with
// last and how often, the newest first, survived by a reopen exactly; at most 500 own foods,
// the least recently logged going first; a damaged row left out with one error line and never
// stopping a commit.
#include "diary/food_memory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// This helper and the next stamp every line with the same time, so the newest-first order the
// tests expect can come only from the order of the Remember calls.
LineDetails Catalogued(int food, float amount, float protein) {
  LineDetails line;
  line.food = food;
  line.amount = amount;
  line.unit = LineUnit::Grams;
  line.protein = protein;
  line.added = *LocalDateTime::FromIso("2026-03-01T08:30");
  return line;
}

// An own food has no catalogue number and no amount; the tests look it up as number 0 with its
// name.
LineDetails Own(std::string name, float protein) {
  LineDetails line;
  line.name = std::move(name);
  line.protein = protein;
  line.added = *LocalDateTime::FromIso("2026-03-01T08:30");
  return line;
}

class FoodMemoryTest : public ::testing::Test {
 protected:
  // The sink is in place before the first open, because damaged rows are reported while the store
  // is being opened and read.
  void SetUp() override {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors.emplace_back(line);
      }
    });
    Reopen();
  }
  // The memory works on the store by reference, so it goes first. The sink captures this fixture
  // and is taken away before the fixture ends.
  void TearDown() override {
    memory.reset();
    store.reset();
    Log::SetSink(nullptr);
  }
  // Both objects are dropped before the file is opened again, so what is read next comes from the
  // file and not from memory. Errors gathered so far are kept.
  void Reopen() {
    memory.reset();
    store.reset();
    StoreSchema schema;
    store = SqlitePreferenceStore::Open(file, FoodMemory::Declare(schema));
    ASSERT_NE(store, nullptr);
    memory = std::make_unique<FoodMemory>(*store);
  }
  // Catalogue foods appear by number, as in "food 3", and own foods by their bare name. An own
  // food named "food 0" therefore looks like a catalogue one here.
  std::vector<std::string> RecentNames(std::size_t most = 6) const {
    std::vector<std::string> names;
    for (const RememberedFood* food : memory->Recent(most)) {
      names.push_back(food->IsOwnFood() ? food->name : "food " + std::to_string(food->food));
    }
    return names;
  }
  // Writes straight to the database behind the memory's back, so a test has to reopen to see the
  // effect.
  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(store->Database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql;
  }

  // Stays ahead of the path below, whose initial value is made from it.
  ScratchDirectory scratch;
  std::filesystem::path file = scratch.Path() / "prefs.sqlite3";
  std::unique_ptr<SqlitePreferenceStore> store;
  std::unique_ptr<FoodMemory> memory;
  std::vector<std::string> errors;
};

TEST_F(FoodMemoryTest, EachFoodOnceWithWhatItWasLoggedWithLastNewestFirst) {
  // Quotes, right-to-left letters, a combining accent and a character outside the basic plane must
  // all come back unchanged.
  const std::string odd = "\"Shake\" שייק e\u0301 \U0001F95B";
  memory->Remember(Catalogued(3, 150, 40.5f));
  memory->Remember(Own(odd, 24));
  memory->Remember(Own("", 2));
  memory->Remember(Catalogued(3, 100, 27));
  // Food 3 was logged first and again last, so it appears once, at the front. The own food with an
  // empty name is remembered like the others.
  EXPECT_EQ(RecentNames(), (std::vector<std::string>{"food 3", "", odd}));
  EXPECT_EQ(RecentNames(2), (std::vector<std::string>{"food 3", ""}));
  const RememberedFood pork = *memory->Find(3, "");
  EXPECT_EQ(pork.amount, 100.0f);
  EXPECT_EQ(pork.protein, 27.0f);
  EXPECT_EQ(pork.times, 2);
  // A changed line teaches the amount, without counting the food again or making it newer.
  memory->Amend(Own(odd, 30));
  EXPECT_EQ(memory->Find(0, odd)->protein, 30.0f);
  EXPECT_EQ(memory->Find(0, odd)->times, 1);
  EXPECT_EQ(RecentNames(), (std::vector<std::string>{"food 3", "", odd}));
  memory->Amend(Own("never logged", 1));
  EXPECT_EQ(memory->Find(0, "never logged"), nullptr);
  const std::vector<const RememberedFood*> before = memory->Recent(6);
  std::vector<RememberedFood> kept;
  for (const RememberedFood* food : before) {
    // Copied by value, since the pointers lead into the memory that the reopen destroys.
    kept.push_back(*food);
  }
  ASSERT_TRUE(store->Commit());
  Reopen();
  std::vector<RememberedFood> read;
  for (const RememberedFood* food : memory->Recent(6)) {
    read.push_back(*food);
  }
  EXPECT_EQ(read, kept);
  // Logged again after a reopen, a food is the newest still.
  memory->Remember(Own(odd, 24));
  EXPECT_EQ(RecentNames(), (std::vector<std::string>{odd, "food 3", ""}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(FoodMemoryTest, AtMostFiveHundredOwnFoodsTheLeastRecentlyLoggedGoFirst) {
  for (std::size_t i = 0; i < FoodMemory::kMostOwnFoods; ++i) {
    memory->Remember(Own("food " + std::to_string(i), 1));
  }
  memory->Remember(Catalogued(3, 150, 40.5f));
  memory->Remember(Own("food 0", 2));  // logged again: now the newest own food
  // With "food 0" logged again, "food 1" is the oldest own food. This name would be one over the
  // limit, so "food 1" makes room for it.
  memory->Remember(Own("one more", 3));
  EXPECT_EQ(memory->Find(0, "food 1"), nullptr);
  EXPECT_NE(memory->Find(0, "food 0"), nullptr);
  EXPECT_NE(memory->Find(3, ""), nullptr) << "the catalogue's foods are not counted";
  ASSERT_TRUE(store->Commit());
  Reopen();
  std::size_t own = 0;
  for (const RememberedFood* food : memory->All()) {
    own += food->IsOwnFood() ? 1 : 0;
  }
  // An exact count also catches a catalogue food wrongly taking a place, which would leave one own
  // food fewer.
  EXPECT_EQ(own, FoodMemory::kMostOwnFoods);
  EXPECT_EQ(memory->Find(0, "food 1"), nullptr);
  EXPECT_EQ(RecentNames(2), (std::vector<std::string>{"one more", "food 0"}));
}

TEST_F(FoodMemoryTest, ADamagedRowIsLeftOutWithOneErrorLineAndNeverStopsACommit) {
  memory->Remember(Catalogued(3, 150, 40.5f));
  ASSERT_TRUE(store->Commit());
  // Among the faults are a number together with a name, a catalogue food without an amount, an own
  // food with one, a protein too large for a float, a count of zero and the largest 64-bit
  // integer, which leaves no higher number for a later food.
  const char* damage[] = {
      "INSERT INTO remembered_foods VALUES(162, '', 1, 1, 1, 5)",
      "INSERT INTO remembered_foods VALUES(4, 'a name', 1, 1, 1, 6)",
      "INSERT INTO remembered_foods VALUES(5, '', NULL, 1, 1, 7)",
      "INSERT INTO remembered_foods VALUES(0, 'Bar', 5, 1, 1, 8)",
      "INSERT INTO remembered_foods VALUES(0, 'Big', NULL, 1e308, 1, 9)",
      "INSERT INTO remembered_foods VALUES(0, 'Never', NULL, 1, 0, 10)",
      "INSERT INTO remembered_foods VALUES(0, 'Late', NULL, 1, 1, 9223372036854775807)",
  };
  for (const char* sql : damage) {
    Exec(sql);
  }
  Reopen();
  EXPECT_EQ(RecentNames(), (std::vector<std::string>{"food 3"}));
  // All seven rows share one error line that gives their count.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("7 foods logged before"), std::string::npos) << errors[0];
  // Logging a food whose row was damaged writes over it.
  memory->Remember(Own("Bar", 20));
  memory->Remember(Catalogued(5, 10, 2.5f));
  ASSERT_TRUE(store->Commit());
  // Cleared so that the next check sees only what the second reopen reports.
  errors.clear();
  Reopen();
  EXPECT_EQ(RecentNames(), (std::vector<std::string>{"food 5", "Bar", "food 3"}));
  ASSERT_EQ(errors.size(), 1u);
  // "Bar" and food 5 now have good rows, so 7 - 2 = 5 damaged ones are left. The commit neither
  // repaired nor removed them, and they are counted again.
  EXPECT_NE(errors[0].find("5 foods logged before"), std::string::npos) << errors[0];
}

TEST_F(FoodMemoryTest, DetailsThatAreNotWellFormedAreNotRemembered) {
  LineDetails noAmount = Catalogued(3, 1, 1);
  noAmount.amount.reset();
  memory->Remember(noAmount);
  // One byte over the longest name allowed, so the whole line is turned away and not cut short.
  memory->Remember(Own(std::string(LineDetails::kMostNameBytes + 1, 'a'), 1));
  EXPECT_TRUE(memory->All().empty());
}

}  // namespace
