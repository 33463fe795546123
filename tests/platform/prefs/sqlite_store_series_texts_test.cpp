// The texts of a read series kept beside its keys: written at a clean close, read at the next
// opening of the file as left, and never trusted over the keys once the file may have changed
// (after a commit, behind the store's back, or when the kept rows are not as written).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/clean_close_mark.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

constexpr std::size_t kMostRead = 40;

class SeriesTextsTest : public ::testing::Test {
 public:
  SeriesTextsTest() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors_.emplace_back(line);
      }
    });
  }
  ~SeriesTextsTest() override { Log::SetSink(nullptr); }

 protected:
  std::unique_ptr<SqlitePreferenceStore> Open() {
    auto store = SqlitePreferenceStore::Open(
        file_, StoreSchema().AddKeySeries("ListItems", "Count", kMostRead));
    EXPECT_NE(store, nullptr);
    if (store) {
      store->MarkCleanClose();
    }
    return store;
  }
  // 50 keys, their texts' order unlike their numbers', one of them an int, one missing, and
  // a key that only looks like one of the series; closed cleanly.
  void LeaveClean() {
    auto store = Open();
    for (int i = 0; i < 50; ++i) {
      store->SetString("ListItems" + std::to_string(i), "line " + std::to_string(i));
    }
    store->SetInt("ListItems7", 7);
    store->DeleteKey("ListItems12");
    store->SetString("ListItems012", "not a line");
    store->SetString("ListItems30", "");
    store->SetInt("Count", 50);
    ASSERT_TRUE(store->Commit());
  }
  // What the keys of LeaveClean hold: a text where they hold one, in held.
  static std::vector<std::string> Expected(std::size_t count, std::vector<bool>* held) {
    std::vector<std::string> texts(count);
    held->assign(count, true);
    for (std::size_t i = 0; i < count; ++i) {
      if (i == 7 || i == 12) {
        (*held)[i] = false;
      } else if (i != 30) {
        texts[i] = "line " + std::to_string(i);
      }
    }
    return texts;
  }
  // Runs `sql` on the file as another program would.
  void Change(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // The kept rows changed, and the file then marked as left clean, as only the store itself
  // does: the mark is all that vouches for the rows.
  void ChangeKeptRows(const char* sql) {
    Change(sql);
    ASSERT_TRUE(CleanCloseMark::Write(file_));
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::vector<std::string> errors_;
};

TEST_F(SeriesTextsTest, AFileLeftCleanReadsAsItsKeysDo) {
  LeaveClean();
  // Up to the most read, from the kept texts; past it from the keys, which are kept again.
  for (std::size_t count :
       {kMostRead, std::size_t{13}, std::size_t{0}, std::size_t{50}, kMostRead}) {
    SCOPED_TRACE(count);
    auto store = Open();
    EXPECT_FALSE(store->CheckedInFull());
    std::vector<std::string> texts;
    const std::vector<bool> held = store->ReadTexts("ListItems", count, texts);
    std::vector<bool> expectedHeld;
    EXPECT_EQ(texts, Expected(count, &expectedHeld));
    EXPECT_EQ(held, expectedHeld);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SeriesTextsTest, TheKeptTextsAreWhatIsReadFromAFileLeftClean) {
  LeaveClean();
  // Trusted as left: what the store kept is read, not the keys.
  ChangeKeptRows(
      "UPDATE series_texts SET texts = CAST(replace(CAST(texts AS TEXT), 'line 3', "
      "'kept 3') AS BLOB)");
  auto store = Open();
  std::vector<std::string> texts;
  store->ReadTexts("ListItems", kMostRead, texts);
  EXPECT_EQ(texts[3], "kept 3");
  EXPECT_EQ(texts[4], "line 4");
}

TEST_F(SeriesTextsTest, KeysChangedBehindTheStoresBackAreReadAndKeptAgain) {
  LeaveClean();
  Change("UPDATE prefs SET value = 'changed' WHERE key = 'ListItems3'");
  {
    auto store = Open();
    EXPECT_TRUE(store->CheckedInFull());
    std::vector<std::string> texts;
    store->ReadTexts("ListItems", kMostRead, texts);
    EXPECT_EQ(texts[3], "changed");
  }
  // Kept again at that close, and trusted at the next opening.
  ChangeKeptRows("UPDATE prefs SET value = 'unseen' WHERE key = 'ListItems3'");
  auto store = Open();
  std::vector<std::string> texts;
  store->ReadTexts("ListItems", kMostRead, texts);
  EXPECT_EQ(texts[3], "changed");
}

TEST_F(SeriesTextsTest, AfterACommitOrAnotherConnectionsChangeTheKeysAreRead) {
  LeaveClean();
  auto store = Open();
  std::vector<std::string> texts;
  store->ReadTexts("ListItems", kMostRead, texts);
  store->SetString("ListItems2", "ours");
  ASSERT_TRUE(store->Commit());
  store->ReadTexts("ListItems", kMostRead, texts);
  EXPECT_EQ(texts[2], "ours");
  store.reset();

  LeaveClean();
  store = Open();
  Change("UPDATE prefs SET value = 'theirs' WHERE key = 'ListItems2'");
  store->ReadTexts("ListItems", kMostRead, texts);
  EXPECT_EQ(texts[2], "theirs");
  store.reset();
  // Their change is kept at the close, not the texts kept before it.
  store = Open();
  store->ReadTexts("ListItems", kMostRead, texts);
  EXPECT_EQ(texts[2], "theirs");
}

TEST_F(SeriesTextsTest, KeptRowsNotAsWrittenAreSaidAndTheKeysRead) {
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {
      {"cut short", "UPDATE series_texts SET texts = substr(texts, 1, 20)"},
      {"a length past the row", "UPDATE series_texts SET texts = X'FF7F41'"},
      {"a number that never ends", "UPDATE series_texts SET texts = X'FFFFFFFFFFFFFFFFFFFFFF'"},
      {"a gap before a row", "UPDATE series_texts SET first = 5"},
      {"an empty row", "UPDATE series_texts SET texts = X''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(scratch_.Path());
    std::filesystem::create_directories(scratch_.Path());
    LeaveClean();
    ChangeKeptRows(c.sql);
    errors_.clear();
    std::vector<bool> expectedHeld;
    const std::vector<std::string> expected = Expected(kMostRead, &expectedHeld);
    auto store = Open();
    std::vector<std::string> texts;
    const std::vector<bool> held = store->ReadTexts("ListItems", kMostRead, texts);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(held, expectedHeld);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("the keys are read instead"), std::string::npos) << errors_[0];
    store.reset();
    // Kept whole again at the close.
    errors_.clear();
    store = Open();
    store->ReadTexts("ListItems", kMostRead, texts);
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(SeriesTextsTest, AFileWithoutKeptTextsReadsItsKeysAndGetsThemAtItsClose) {
  {
    auto plain = SqlitePreferenceStore::Open(file_, StoreSchema().AddKeySeries("ListItems"));
    plain->MarkCleanClose();
    plain->SetString("ListItems0", "before");
    plain->SetInt("Count", 1);
    ASSERT_TRUE(plain->Commit());
  }
  for (int opening = 0; opening < 2; ++opening) {
    auto store = Open();
    EXPECT_FALSE(store->CheckedInFull());
    std::vector<std::string> texts;
    store->ReadTexts("ListItems", 1, texts);
    EXPECT_EQ(texts, std::vector<std::string>{"before"});
  }
  ChangeKeptRows("UPDATE series_texts SET texts = X'0861667465722121'");
  auto store = Open();
  std::vector<std::string> texts;
  store->ReadTexts("ListItems", 1, texts);
  EXPECT_EQ(texts, std::vector<std::string>{"after!!"});
  EXPECT_TRUE(errors_.empty());
}

}  // namespace

// A long series read whole, changed by the store's own commits: what the next opening reads
// from the texts kept at the close is what the keys hold, whichever keys changed.
TEST_F(SeriesTextsTest, TextsKeptAgainAfterAChangeAreTheKeysOfEveryKind) {
  constexpr std::size_t kLong = 5000;
  const auto open = [this] {
    auto store =
        SqlitePreferenceStore::Open(file_, StoreSchema().AddKeySeries("ListItems", "Count", kLong));
    store->MarkCleanClose();
    return store;
  };
  const struct {
    const char* name;
    int count;  // after the change
    std::function<void(SqlitePreferenceStore&)> change;
  } cases[] = {
      {"lines added at the end", 3010,
       [](SqlitePreferenceStore& s) {
         for (int i = 3000; i < 3010; ++i) {
           s.SetString("ListItems" + std::to_string(i), "new " + std::to_string(i));
         }
       }},
      {"an early key written", 3000, [](SqlitePreferenceStore& s) { s.SetInt("ListItems5", 5); }},
      {"a late key deleted", 3000, [](SqlitePreferenceStore& s) { s.DeleteKey("ListItems2500"); }},
      {"a run written from the middle", 3000,
       [](SqlitePreferenceStore& s) {
         auto texts = std::make_shared<std::vector<std::string>>(900, "moved");
         s.WriteTexts("ListItems", 2047, texts, 0, 900);
       }},
      {"fewer lines", 1500, [](SqlitePreferenceStore&) {}},
      {"more lines than kept, their keys there", 3100,
       [](SqlitePreferenceStore& s) { s.SetString("ListItems3099", "last"); }},
      {"only another key", 3000, [](SqlitePreferenceStore& s) { s.SetInt("Other", 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(scratch_.Path());
    std::filesystem::create_directories(scratch_.Path());
    for (int opening = 0; opening < 2; ++opening) {
      auto store = open();
      for (int i = 0; i < 3100; ++i) {
        store->SetString("ListItems" + std::to_string(i), "line " + std::to_string(i));
      }
      store->SetInt("Count", 3000);
      ASSERT_TRUE(store->Commit());
    }
    std::vector<std::string> texts;
    {
      auto store = open();
      store->ReadTexts("ListItems", 3000, texts);
      c.change(*store);
      store->SetInt("Count", c.count);
      ASSERT_TRUE(store->Commit());
    }
    std::vector<bool> expectedHeld;
    std::vector<std::string> expected;
    {
      auto plain = SqlitePreferenceStore::Open(
          file_, StoreSchema().AddKeySeries("ListItems").AddTable("series_texts"));
      expectedHeld = plain->ReadTexts("ListItems", static_cast<std::size_t>(c.count), expected);
      plain->MarkCleanClose();
    }
    // The plain store's close marked the file as left, with the rows of the close before.
    auto store = open();
    EXPECT_FALSE(store->CheckedInFull());
    const std::vector<bool> held =
        store->ReadTexts("ListItems", static_cast<std::size_t>(c.count), texts);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(held, expectedHeld);
    EXPECT_TRUE(errors_.empty());
  }
}
