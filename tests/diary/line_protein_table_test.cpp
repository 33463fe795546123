// Each line's protein beside the diary's keys: kept through the store's commit, trusted only
// where the row's line is the day's line at that position.
#include "diary/line_protein_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

class LineProteinTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([](LogLevel, std::string_view) {});
    Reopen();
  }
  void TearDown() override {
    table_.reset();
    store_.reset();
    Log::SetSink(nullptr);
  }
  void Reopen() {
    table_.reset();
    store_.reset();
    StoreSchema schema;
    store_ = SqlitePreferenceStore::Open(file_, LineProteinTable::Declare(schema));
    ASSERT_NE(store_, nullptr);
    table_ = std::make_unique<LineProteinTable>(*store_);
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::unique_ptr<SqlitePreferenceStore> store_;
  std::unique_ptr<LineProteinTable> table_;
};

TEST_F(LineProteinTableTest, ProteinsOfTheDaysLinesSurviveACommitAndAReopen) {
  const std::vector<std::string> lines = {"150gr of Pork=40.5gr of proteins",
                                          "Shake=20gr of proteins"};
  table_->Put(0, lines[0], 40.5f);
  table_->Put(1, lines[1], 20.0f);
  // Before the commit they are known at once.
  EXPECT_EQ(table_->Read(lines), (std::vector<std::optional<float>>{40.5f, 20.0f}));
  ASSERT_TRUE(store_->Commit());
  Reopen();
  EXPECT_EQ(table_->Read(lines), (std::vector<std::optional<float>>{40.5f, 20.0f}));
}

TEST_F(LineProteinTableTest, ARowOfAnotherLineOrPastTheDaySaysNothing) {
  table_->Put(0, "an older line at this place", 1.0f);
  table_->Put(1, "Shake=20gr of proteins", 20.0f);
  table_->Put(5, "a longer list's line", 5.0f);
  ASSERT_TRUE(store_->Commit());
  const auto proteins = table_->Read(
      std::vector<std::string>{"150gr of Pork=40.5gr of proteins", "Shake=20gr of proteins"});
  EXPECT_EQ(proteins, (std::vector<std::optional<float>>{std::nullopt, 20.0f}));
}

TEST_F(LineProteinTableTest, AProteinThatIsNotANumberIsKeptAsUnknown) {
  table_->Put(0, "x", std::numeric_limits<float>::quiet_NaN());
  table_->Put(1, "y", std::nullopt);
  ASSERT_TRUE(store_->Commit());
  Reopen();
  EXPECT_EQ(table_->Read(std::vector<std::string>{"x", "y"}),
            (std::vector<std::optional<float>>{std::nullopt, std::nullopt}));
}

}  // namespace

namespace {

LineRecord Pork(float protein, bool details) {
  LineRecord record{protein, std::nullopt};
  if (details) {
    LineDetails d;
    d.food = 1;
    d.amount = 150;
    d.unit = LineUnit::Grams;
    d.protein = protein;
    d.added = {2026, 3, 1, 9, 30, 0};
    record.details = d;
  }
  return record;
}

std::shared_ptr<std::vector<std::string>> Lines(int count) {
  auto lines = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < count; ++i) {
    lines->push_back("line " + std::to_string(i));
  }
  return lines;
}

// A run of rows put from some place on, as a removal moves them: before and after the commit
// it reads as the same Put of each row would, the details of the rows it moves go or move
// with them, and rows past its end stay.
TEST_F(LineProteinTableTest, ARunOfRowsReadsAndWritesAsEachRowPutOnItsOwn) {
  // On disk: six rows, every one with details, and one past the day's end.
  for (int i = 0; i < 6; ++i) {
    table_->Put(static_cast<std::size_t>(i), "line " + std::to_string(i), Pork(1.0f + i, true));
  }
  table_->Put(9, "a longer list's line", Pork(9, true));
  ASSERT_TRUE(store_->Commit());

  // The list after its line 1 went: lines 2.. move up one place; line 4's record has no details.
  std::vector<std::string> moved = {"line 0", "line 2", "line 3", "line 4", "line 5"};
  DiaryLines list;
  list = moved;
  std::vector<LineRecord> records = {Pork(1, true), Pork(3, true), Pork(4, true), Pork(5, false),
                                     Pork(6, true)};
  table_->PutFrom(1, list, records);
  // A row put after the run is newer than the run's.
  table_->Put(2, "line 3", Pork(40, false));
  auto expected = records;
  expected[2] = Pork(40, false);
  EXPECT_EQ(table_->ReadRecords(moved), expected);
  ASSERT_TRUE(store_->Commit());
  Reopen();
  EXPECT_EQ(table_->ReadRecords(moved), expected);
  // The row past the day's end, and the old last row past the run, are as they were.
  const std::vector<LineRecord> past =
      table_->ReadRecords(std::vector<std::string>{"line 0", "line 2", "line 3", "line 4", "line 5",
                                                   "line 5", "", "", "", "a longer list's line"});
  EXPECT_EQ(past[5], Pork(6, true));
  EXPECT_EQ(past[9], Pork(9, true));
}

TEST_F(LineProteinTableTest, ALaterRunFromFurtherOnKeepsTheEarlierRunsRowsBeforeIt) {
  DiaryLines first;
  first = *Lines(6);
  table_->PutFrom(0, first, std::vector<LineRecord>(6, Pork(2, false)));
  DiaryLines second;
  second = *Lines(6);
  table_->PutFrom(3, second, std::vector<LineRecord>(6, Pork(7, true)));
  ASSERT_TRUE(store_->Commit());
  Reopen();
  const std::vector<LineRecord> read = table_->ReadRecords(*Lines(6));
  EXPECT_EQ(read[0], Pork(2, false));
  EXPECT_EQ(read[2], Pork(2, false));
  EXPECT_EQ(read[3], Pork(7, true));
  EXPECT_EQ(read[5], Pork(7, true));
}

}  // namespace
