// Texts written to a key series without reading the keys first: what reads see before and
// after the commit, what reaches the file, and the order of runs that meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/prefs/memory_preference_store.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

std::shared_ptr<const std::vector<std::string>> Texts(const std::string& stem, int count) {
  auto texts = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < count; ++i) {
    texts->push_back(stem + std::to_string(i));
  }
  return texts;
}

class SeriesWriteTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqlitePreferenceStore> Open(bool series = true) {
    return SqlitePreferenceStore::Open(
        file_, series ? StoreSchema().AddKeySeries("ListItems") : StoreSchema());
  }
  // Every key of the file, read without the series, as a plain map.
  std::vector<std::string> Stored(int count) {
    auto plain = Open(false);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      texts.push_back(plain->GetString("ListItems" + std::to_string(i)));
    }
    return texts;
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
};

TEST_F(SeriesWriteTest, ARunAcrossEveryLengthOfIndexReachesTheFileUnderItsOwnKeys) {
  {
    auto store = Open();
    // Keys 0 to 1,099: one to four digits, their texts' order unlike their numbers'.
    store->WriteTexts("ListItems", 0, Texts("line ", 1100), 0, 1100);
    EXPECT_EQ(store->PendingChanges(), 1100u);
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(store->PendingChanges(), 0u);
  }
  const std::vector<std::string> stored = Stored(1100);
  for (int i : {0, 1, 9, 10, 99, 100, 101, 999, 1000, 1099}) {
    EXPECT_EQ(stored[static_cast<std::size_t>(i)], "line " + std::to_string(i)) << i;
  }
}

// A run from anywhere to anywhere, whatever lengths of index its keys have and however many
// keys it writes at once, writes exactly its own keys: every one of them, none around them.
TEST_F(SeriesWriteTest, ARunWritesEveryKeyOfItsRangeAndNoOther) {
  constexpr int kKeys = 1300;
  const struct {
    int first;
    int count;
  } runs[] = {{0, 1},     {0, 10},  {7, 6},      {95, 10}, {99, 903},
              {100, 128}, {1, 256}, {1000, 300}, {999, 2}, {12, 1288}};
  for (const auto& run : runs) {
    std::filesystem::remove(file_);
    {
      auto store = Open();
      store->WriteTexts("ListItems", static_cast<std::size_t>(run.first), Texts("t", run.count), 0,
                        static_cast<std::size_t>(run.count));
      ASSERT_TRUE(store->Commit());
    }
    const std::vector<std::string> stored = Stored(kKeys);
    for (int key = 0; key < kKeys; ++key) {
      const bool written = key >= run.first && key < run.first + run.count;
      ASSERT_EQ(stored[static_cast<std::size_t>(key)],
                written ? "t" + std::to_string(key - run.first) : "")
          << "run from " << run.first << " of " << run.count << ", key " << key;
    }
  }
}

TEST_F(SeriesWriteTest, ReadsBeforeTheCommitSeeTheTextsAndALaterRunWins) {
  auto store = Open();
  store->SetString("ListItems3", "set before");
  // Texts 2.. of the list under the keys from 12 on (lines past skipped ones), then a second
  // run over some of the same keys.
  store->WriteTexts("ListItems", 12, Texts("a", 8), 2, 8);
  store->WriteTexts("ListItems", 15, Texts("b", 4), 1, 3);
  store->SetString("ListItems16", "set after");
  EXPECT_EQ(store->GetString("ListItems12"), "a2");
  EXPECT_EQ(store->GetString("ListItems15"), "b1");
  EXPECT_EQ(store->GetString("ListItems16"), "set after");
  EXPECT_EQ(store->GetString("ListItems17"), "a7");
  EXPECT_EQ(store->GetString("ListItems3"), "set before");
  store->WriteTexts("ListItems", 20, Texts("c", 2), 0, 2);  // unread at the commit
  ASSERT_TRUE(store->Commit());
  store.reset();
  const std::vector<std::string> stored = Stored(22);
  const std::vector<std::string> expected = {
      "", "",   "",   "set before", "",   "",          "",   "", "", "",   "",
      "", "a2", "a3", "a4",         "b1", "set after", "a7", "", "", "c0", "c1"};
  EXPECT_EQ(stored, expected);
}

TEST_F(SeriesWriteTest, AStoreThatHoldsEveryKeyWritesEachAsItsOwnSet) {
  MemoryPreferenceStore memory;
  memory.WriteTexts("ListItems", 5, Texts("m", 3), 1, 3);
  EXPECT_EQ(memory.GetString("ListItems5"), "m1");
  EXPECT_EQ(memory.GetString("ListItems6"), "m2");
  EXPECT_FALSE(memory.HasKey("ListItems7"));
  EXPECT_EQ(memory.PendingChanges(), 2u);
}

}  // namespace
