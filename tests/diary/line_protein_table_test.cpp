// Each line's protein beside the diary's keys: kept through the store's commit, trusted only
// where the row's line is the day's line at that position.
#include "diary/line_protein_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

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

// Rows moved up a place, as a removal moves them: before and after the commit they read as a
// Put of each row at its new place would, the details of the rows move with them, a row put
// afterwards is newer, and rows past the moved run stay.
TEST_F(LineProteinTableTest, MovedRowsReadAndWriteAsEachRowPutAtItsNewPlace) {
  // On disk: six rows, every one with details, and one past the day's end.
  for (int i = 0; i < 6; ++i) {
    table_->Put(static_cast<std::size_t>(i), "line " + std::to_string(i), Pork(1.0f + i, true));
  }
  table_->Put(9, "a longer list's line", Pork(9, true));
  ASSERT_TRUE(store_->Commit());

  // The list after its line 1 went: lines 2.. move up one place; line 4's record loses its
  // details.
  std::vector<std::string> moved = {"line 0", "line 2", "line 3", "line 4", "line 5"};
  table_->Move(2, 6, -1);
  table_->Put(3, "line 4", Pork(5, false));
  // A row put after the move is newer than the moved one.
  table_->Put(2, "line 3", Pork(40, false));
  const std::vector<LineRecord> expected = {Pork(1, true), Pork(3, true), Pork(40, false),
                                            Pork(5, false), Pork(6, true)};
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

// Puts and moves either way over rows with gaps between them, many in one frame: what is read
// before the commit, after it and after a reopen is what the same steps do to a plain map of
// the rows, one after another.
TEST_F(LineProteinTableTest, MovesAndPutsInOneFrameReadAndWriteAsTheStepsInTurn) {
  struct Row {
    std::string line;
    LineRecord record;
  };
  std::map<std::size_t, Row> model;
  auto put = [&](std::size_t position, const std::string& line, const LineRecord& record) {
    table_->Put(position, line, record);
    model[position] = Row{line, record};
  };
  auto move = [&](std::size_t from, std::size_t to, int by) {
    table_->Move(from, to, by);
    std::map<std::size_t, Row> moving;
    for (std::size_t p = from; p < to; ++p) {
      if (model.contains(p)) {
        moving[p + static_cast<std::size_t>(by)] = model[p];
      }
    }
    for (std::size_t p = from; p < to; ++p) {
      model.erase(p + static_cast<std::size_t>(by));
    }
    model.merge(moving);
  };
  constexpr std::size_t kPlaces = 12;
  // The day's lines are what the model holds; a place it has no row for holds another line.
  auto lines = [&] {
    std::vector<std::string> day(kPlaces, "no row's line");
    for (const auto& [position, row] : model) {
      if (position < kPlaces) {
        day[position] = row.line;
      }
    }
    return day;
  };
  auto check = [&](const char* when) {
    const std::vector<std::string> day = lines();
    const std::vector<LineRecord> read = table_->ReadRecords(day);
    for (std::size_t p = 0; p < kPlaces; ++p) {
      const auto found = model.find(p);
      const LineRecord expected = found != model.end() ? found->second.record : LineRecord{};
      EXPECT_EQ(read[p], expected) << when << ", place " << p;
      EXPECT_EQ(table_->ReadRecord(p, day[p]), expected) << when << ", place " << p;
    }
  };
  // On disk: rows at every place but 2, 3 and 7, some with details.
  for (std::size_t p : {0u, 1u, 4u, 5u, 6u, 8u, 9u, 10u}) {
    put(p, "line " + std::to_string(p), Pork(1.0f + static_cast<float>(p), p % 2 == 0));
  }
  ASSERT_TRUE(store_->Commit());
  check("on disk");
  // One frame: a removal at 1, a line put back at 3, and one put at the end, two more moves.
  move(2, 11, -1);
  move(3, 10, 1);
  put(3, "put back", Pork(30, true));
  move(0, 6, 1);
  put(11, "newest", Pork(11, false));
  move(5, 12, -1);
  check("before the commit");
  ASSERT_TRUE(store_->Commit());
  check("after the commit");
  Reopen();
  check("after a reopen");
}

}  // namespace
