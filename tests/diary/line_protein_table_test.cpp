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
