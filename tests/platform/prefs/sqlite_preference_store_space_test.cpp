// A full disk, through a VFS that fails writes as a full disk does: the store opens what it
// has without writing, keeps every change in memory, says so once, and writes again once
// there is space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/full_disk_vfs.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// Opens stores through the fault VFS and collects their log lines, errors apart from the rest, so
// that tests can count how often something was said.
class SpaceTest : public ::testing::Test {
 protected:
  SpaceTest()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          (level == LogLevel::Error ? errors_ : infos_).emplace_back(line);
        })) {
    FullDiskVfs::Register();
  }
  ~SpaceTest() override {
    // The full flag is static and outlives the fixture, so it is cleared here to keep it from
    // failing a later test.
    FullDiskVfs::SetFull(false);
    // The sink captured this fixture, so it must be replaced before the vectors it writes to are
    // destroyed.
    Log::SetSink(std::move(previous_));
  }

  std::unique_ptr<SqlitePreferenceStore> Open() {
    return SqlitePreferenceStore::Open(file_, StoreSchema(), FullDiskVfs::kName);
  }
  void StoreTwoLines() {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("Count", 2);
    store->SetString("ListItems0", "150gr of Pork=40.5gr of proteins");
    store->SetString("ListItems1", "Shake=20gr of proteins");
    ASSERT_TRUE(store->Commit());
  }

  ScratchDirectory scratch_;
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
  std::vector<std::string> errors_;
  std::vector<std::string> infos_;
  // Declared last because its initialiser installs the sink, and by then both vectors must exist.
  Log::Sink previous_;
};

TEST_F(SpaceTest, AFullDiskAtTheStartShowsTheStoreAndWritesOnceThereIsSpace) {
  StoreTwoLines();
  // Taken after the store has closed, as the state the file must still have after the failed
  // commits.
  const std::string before = ScratchDirectory::ReadFile(file_);
  FullDiskVfs::SetFull(true);
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->WaitingForSpace());
  EXPECT_EQ(store->GetInt("Count"), 2);
  EXPECT_EQ(store->GetString("ListItems1"), "Shake=20gr of proteins");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("there is no space left on the disk"), std::string::npos) << errors_[0];

  store->SetString("ListItems2", "100gr of Chicken=31gr of proteins");
  store->SetInt("Count", 3);
  for (int frame = 0; frame < 5; ++frame) {
    // Every commit fails while the disk is full, yet none adds an error to the one logged on
    // opening.
    EXPECT_FALSE(store->Commit());
  }
  EXPECT_EQ(errors_.size(), 1u) << "a full disk is said once, not at every frame";
  EXPECT_TRUE(store->WaitingForSpace());
  EXPECT_EQ(ScratchDirectory::ReadFile(file_), before) << "nothing was written";

  FullDiskVfs::SetFull(false);
  // This commit writes what the five failed ones kept in memory, with no need to set the values
  // again.
  EXPECT_TRUE(store->Commit());
  EXPECT_FALSE(store->WaitingForSpace());
  ASSERT_EQ(infos_.size(), 1u);
  EXPECT_NE(infos_[0].find("there is space on the disk again"), std::string::npos) << infos_[0];
  store->SetInt("Count", 4);
  EXPECT_TRUE(store->Commit());
  // Closes the store first, so the next one reads from disk and not from this one's memory.
  store.reset();

  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Count"), 4);
  EXPECT_EQ(reopened->GetString("ListItems0"), "150gr of Pork=40.5gr of proteins");
  EXPECT_EQ(reopened->GetString("ListItems2"), "100gr of Chicken=31gr of proteins");
  EXPECT_EQ(errors_.size(), 1u);
}

// With no file to read, opening still gives a usable store, and the first commit that finds space
// creates the file.
TEST_F(SpaceTest, AFullDiskWithNoStoreYetStartsEmptyAndCreatesItLater) {
  FullDiskVfs::SetFull(true);
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->WaitingForSpace());
  store->SetFloat("NumberOfProteins", 40.5f);
  EXPECT_FALSE(store->Commit());
  FullDiskVfs::SetFull(false);
  EXPECT_TRUE(store->Commit());
  store.reset();
  EXPECT_EQ(Open()->GetFloat("NumberOfProteins"), 40.5f);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SpaceTest, TheDiskFillingWhileRunningKeepsTheChangesAndSaysSoOnce) {
  StoreTwoLines();
  auto store = Open();
  ASSERT_FALSE(store->WaitingForSpace());
  FullDiskVfs::SetFull(true);
  store->SetInt("Count", 3);
  EXPECT_FALSE(store->Commit());
  // The store opened normally, so here it is the failed commit that starts the waiting.
  EXPECT_TRUE(store->WaitingForSpace());
  store->SetString("ListItems2", "Shake=20gr of proteins");
  EXPECT_FALSE(store->Commit());
  // Two commits failed with different changes pending, but only the first is reported.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("the changes are kept for the next save"), std::string::npos)
      << errors_[0];

  FullDiskVfs::SetFull(false);
  EXPECT_TRUE(store->Commit());
  EXPECT_FALSE(store->WaitingForSpace());
  store.reset();
  EXPECT_EQ(Open()->GetInt("Count"), 3);
}

TEST_F(SpaceTest, ChangesStillUnsavedWhenTheStoreGoesAreNamedOnTheErrorLog) {
  StoreTwoLines();
  FullDiskVfs::SetFull(true);
  {
    // The inner scope destroys the store while its change is still unsaved, which is what triggers
    // the second error.
    auto store = Open();
    store->SetInt("Count", 3);
    EXPECT_FALSE(store->Commit());
  }
  // The first error comes from opening on a full disk and the second from the store's destruction;
  // the failed commit between them adds none.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[1].find("1 change was not saved"), std::string::npos) << errors_[1];
}

}  // namespace
