// A cleared day's details left in the lines' table until the commit that archives the day: the
// archive gets what the rows held at the clear, whichever part of the app writes first in that
// commit, when the rows change before it, when it fails and is tried again, and when the table
// goes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diary/line_protein_table.h"
#include "history/archive_tables.h"
#include "history/day_archive.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

LineDetails Details(int food, float grams, float protein) {
  LineDetails details;
  details.food = food;
  details.amount = grams;
  details.unit = LineUnit::Grams;
  details.protein = protein;
  details.added = {2026, 3, 1, 9, 30, 0};
  return details;
}

LineDetails Shake() {
  LineDetails details;
  details.name = "Shake";
  details.protein = 20.0f;
  details.added = {2026, 3, 2, 8, 0, 0};
  return details;
}

// A part of the app whose rows fail to be written once, as a full disk makes a commit fail.
class FailingOnce : public StoreExtension {
 public:
  bool HasPendingWrites() const override { return failing_; }
  bool WritePending(sqlite3*, std::string* error) override {
    failing_ = false;
    *error = "failed on purpose";
    return false;
  }
  void Committed() override {}

 private:
  bool failing_ = true;
};

// The parameter: whether the lines' table joins the commits before the archive does.
class KeptDetailsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) {
        errors_.emplace_back(line);
      }
    });
    StoreSchema schema = ArchiveTables::Schema();
    store_ = SqlitePreferenceStore::Open(file_, LineProteinTable::Declare(schema));
    ASSERT_NE(store_, nullptr);
    std::string error;
    if (GetParam()) {
      table_ = std::make_unique<LineProteinTable>(*store_);
    }
    archive_ = DayArchive::Open(*store_, &error);
    ASSERT_NE(archive_, nullptr) << error;
    if (!table_) {
      table_ = std::make_unique<LineProteinTable>(*store_);
    }
    // The day as its lines were committed: two with details, one kept before them, one whose
    // stored details name another protein than the line's.
    for (std::size_t i = 0; i < day_.size(); ++i) {
      table_->Put(i, (*lines_)[i], day_[i]);
    }
    table_->Put(3, (*lines_)[3], LineRecord{5.0f, Details(4, 20, 6.0f)});
    ASSERT_TRUE(store_->Commit());
  }
  void TearDown() override {
    archive_.reset();
    table_.reset();
    store_.reset();
    Log::SetSink(nullptr);
  }

  // Clears the day as the diary does: its details stay in the table, lent to the archive.
  std::int64_t Clear() {
    std::vector<std::optional<float>> proteins = {40.5f, 13.0f, 3.0f, 5.0f};
    auto source = table_->KeptDetails(lines_);
    EXPECT_NE(source, nullptr);
    DaySummary summary;
    summary.cleared = {2026, 3, 1, 21, 0, 0};
    summary.total = 61.5f;
    return archive_->AddShared(summary, ArchivedLines(lines_, std::move(proteins), source));
  }
  // The rows change before the commit: moved a place down, as a removal moves them, and the
  // first one put anew.
  void NextDay() {
    table_->Move(1, 4, -1);
    table_->Put(0, "Shake=20gr of proteins", LineRecord{20.0f, Shake()});
  }
  std::vector<ArchivedLine> Cleared() const {
    return {{(*lines_)[0], 40.5f, day_[0].details},
            {(*lines_)[1], 13.0f, day_[1].details},
            {(*lines_)[2], 3.0f, std::nullopt},
            {(*lines_)[3], 5.0f, std::nullopt}};
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::unique_ptr<SqlitePreferenceStore> store_;
  std::unique_ptr<LineProteinTable> table_;
  std::unique_ptr<DayArchive> archive_;
  std::vector<std::string> errors_;
  std::shared_ptr<const std::vector<std::string>> lines_ =
      std::make_shared<const std::vector<std::string>>(std::vector<std::string>{
          "150gr of Pork=40.5gr of proteins", "100gr of Chicken Eggs=13gr of proteins",
          "a line kept before the details", "20gr of Tuna=5gr of proteins"});
  std::vector<LineRecord> day_ = {
      {40.5f, Details(3, 150, 40.5f)}, {13.0f, Details(5, 100, 13.0f)}, {3.0f, std::nullopt}};
};

TEST_P(KeptDetailsTest, TheArchiveTakesWhatTheRowsHeldAtTheClear) {
  const auto id = Clear();
  EXPECT_EQ(archive_->Lines(id), Cleared()) << "at once, before the commit";
  NextDay();
  EXPECT_EQ(archive_->Lines(id), Cleared()) << "the rows' changes wait for the commit";
  ASSERT_TRUE(store_->Commit());
  EXPECT_EQ(archive_->Lines(id), Cleared());
  // The rows hold the next day's lines, as if the archive had never read them.
  const std::vector<std::string> next = {"Shake=20gr of proteins",
                                         "a line kept before the details"};
  EXPECT_EQ(table_->ReadRecords(next),
            (std::vector<LineRecord>{{20.0f, Shake()}, {3.0f, std::nullopt}}));
  // The details that name another protein are said once, however often they are read.
  EXPECT_EQ(errors_, (std::vector<std::string>{"the details of 1 line of the day cannot be read "
                                               "and are left out; the lines stay"}));
}

TEST_P(KeptDetailsTest, ACommitThatFailsIsTriedAgainWithTheSameDetails) {
  FailingOnce failing;
  store_->Attach(&failing);
  const auto id = Clear();
  NextDay();
  EXPECT_FALSE(store_->Commit());
  ASSERT_TRUE(store_->Commit());
  store_->Detach(&failing);
  EXPECT_EQ(archive_->Lines(id), Cleared());
}

TEST_P(KeptDetailsTest, DetailsLentByATableThatGoesFirstAreHeldUntilTheCommit) {
  const auto id = Clear();
  table_.reset();
  ASSERT_TRUE(store_->Commit());
  EXPECT_EQ(archive_->Lines(id), Cleared());
}

TEST_P(KeptDetailsTest, RowsWaitingForACommitAreReadInsteadOfLent) {
  table_->Put(0, "Shake=20gr of proteins", LineRecord{20.0f, Shake()});
  EXPECT_EQ(table_->KeptDetails(lines_), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WhoWritesFirst, KeptDetailsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "TableFirst" : "ArchiveFirst";
                         });

}  // namespace
