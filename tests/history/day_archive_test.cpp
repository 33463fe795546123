// The archive of past days in the store's file: what it keeps survives a reopen exactly, it
// reaches the disk only with the store's commit (with the keys of the same frame), and what
// it cannot read is left out with an error line, never lost.
#include "history/day_archive.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "archive_fixture.h"
#include "history/archive_tables.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/full_disk_vfs.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

LocalDateTime At(const char* text) {
  return *LocalDateTime::FromIso(text);
}

class DayArchiveTest : public ArchiveFixture {
 protected:
  DaySummary Day(const char* started, const char* cleared, float total,
                 std::optional<float> target) {
    DaySummary day;
    if (started) {
      day.started = At(started);
    }
    day.cleared = At(cleared);
    day.total = total;
    day.target = target;
    return day;
  }
};

TEST_F(DayArchiveTest, DaysLinesAndStateSurviveAReopenExactly) {
  const std::vector<ArchivedLine> lines = {
      {"150gr of Pork=40.5gr of proteins", 40.5f},
      {"Shake \"big\", with ; and \n a newline=20gr of proteins", std::nullopt},
      {"100γρ. χοιρινό=27γρ. πρωτεΐνης", 27.0f}};
  const auto first =
      archive_->Add(Day("2026-03-01T08:30", "2026-03-01T21:00", 78.36001f, 130.5f), lines);
  const auto second = archive_->Add(Day(nullptr, "2026-03-02T22:15", -27, std::nullopt), {});
  archive_->SetDayStarted(At("2026-03-03T07:00"));
  archive_->RememberTarget({136, At("2026-03-02T09:00")});
  ASSERT_TRUE(store_->Commit());
  Reopen();

  ASSERT_EQ(archive_->DayCount(), 2u);
  const DaySummary& newest = archive_->NewestFirst(0);
  EXPECT_EQ(newest.id, second);
  EXPECT_FALSE(newest.started);
  EXPECT_EQ(newest.Date().ToIso(), "2026-03-02T22:15:00");
  EXPECT_EQ(newest.total, -27);
  EXPECT_FALSE(newest.target);
  EXPECT_EQ(newest.lineCount, 0);
  const DaySummary& oldest = archive_->NewestFirst(1);
  EXPECT_EQ(oldest.id, first);
  EXPECT_EQ(oldest.started->ToIso(), "2026-03-01T08:30:00");
  EXPECT_EQ(oldest.cleared.ToIso(), "2026-03-01T21:00:00");
  EXPECT_EQ(oldest.total, 78.36001f);
  EXPECT_EQ(oldest.target, 130.5f);
  EXPECT_EQ(oldest.lineCount, 3);
  EXPECT_EQ(archive_->Lines(first), lines);
  EXPECT_EQ(archive_->DayStarted()->ToIso(), "2026-03-03T07:00:00");
  EXPECT_EQ(archive_->LastTarget()->grams, 136);
  EXPECT_EQ(archive_->LastTarget()->at.ToIso(), "2026-03-02T09:00:00");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DayArchiveTest, NothingReachesTheDiskBeforeTheCommitButTheDayShowsAtOnce) {
  const auto id = archive_->Add(Day("2026-03-01T08:30", "2026-03-01T21:00", 40.5f, std::nullopt),
                                {{"150gr of Pork=40.5gr of proteins", 40.5f}});
  EXPECT_EQ(archive_->DayCount(), 1u);
  EXPECT_EQ(archive_->Lines(id).size(), 1u);
  EXPECT_GT(archive_->PendingChanges(), 0u);
  // A crash now: the file holds no day.
  archive_.reset();
  store_.reset();
  Reopen();
  EXPECT_EQ(archive_->DayCount(), 0u);
}

TEST_F(DayArchiveTest, RemovingADayTakesItAndItsLinesOut) {
  const auto kept = archive_->Add(Day(nullptr, "2026-03-01T21:00", 1, std::nullopt), {{"a", 1.0f}});
  ASSERT_TRUE(store_->Commit());
  const auto undone =
      archive_->Add(Day(nullptr, "2026-03-02T21:00", 2, std::nullopt), {{"b", 2.0f}});
  ASSERT_TRUE(store_->Commit());
  archive_->Remove(undone);
  EXPECT_EQ(archive_->DayCount(), 1u);
  ASSERT_TRUE(store_->Commit());
  Reopen();
  ASSERT_EQ(archive_->DayCount(), 1u);
  EXPECT_EQ(archive_->NewestFirst(0).id, kept);
  EXPECT_TRUE(archive_->Lines(undone).empty());
  // A day added and taken out again before any commit leaves nothing either.
  const auto brief =
      archive_->Add(Day(nullptr, "2026-03-03T21:00", 3, std::nullopt), {{"c", 3.0f}});
  archive_->Remove(brief);
  ASSERT_TRUE(store_->Commit());
  Reopen();
  EXPECT_EQ(archive_->DayCount(), 1u);
}

TEST_F(DayArchiveTest, AValueThatIsNotANumberIsKeptAsUnknown) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  archive_->Add(Day(nullptr, "2026-03-01T21:00", nan, std::numeric_limits<float>::infinity()),
                {{"x", nan}});
  ASSERT_TRUE(store_->Commit());
  Reopen();
  ASSERT_EQ(archive_->DayCount(), 1u);
  EXPECT_TRUE(std::isnan(archive_->NewestFirst(0).total));
  EXPECT_EQ(archive_->NewestFirst(0).target, std::numeric_limits<float>::infinity());
  EXPECT_FALSE(archive_->Lines(archive_->NewestFirst(0).id)[0].protein);
}

TEST_F(DayArchiveTest, AnUnreadableRowIsLeftOutWithAnErrorAndStaysOnDisk) {
  archive_->Add(Day(nullptr, "2026-03-01T21:00", 1, std::nullopt), {});
  ASSERT_TRUE(store_->Commit());
  ASSERT_EQ(sqlite3_exec(store_->Database(),
                         "INSERT INTO archived_days(id, started, cleared, total, target, "
                         "line_count) VALUES(2, NULL, 'yesterday', 1.0, NULL, 0)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  Reopen();
  EXPECT_EQ(archive_->DayCount(), 1u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("past day 2"), std::string::npos) << errors_[0];
  // A new day does not take the left-out row's place, so the commit goes through.
  EXPECT_NE(archive_->Add(Day(nullptr, "2026-03-02T21:00", 1, std::nullopt), {}), 2);
  EXPECT_TRUE(store_->Commit());
  Reopen();
  EXPECT_EQ(archive_->DayCount(), 2u);
}

}  // namespace

namespace {

// A store opened on a full disk holds no connection: the archive is read at the first commit
// that reaches the file, and a day cleared before that takes the next free id there.
TEST(DayArchiveFullDiskTest, ADayClearedWhileTheDiskIsFullJoinsTheFileOnceThereIsSpace) {
  Log::SetSink([](LogLevel, std::string_view) {});
  FullDiskVfs::Register();
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "prefs.sqlite3";
  auto open = [&] {
    return SqlitePreferenceStore::Open(file, ArchiveTables::Schema(), FullDiskVfs::kName);
  };
  std::string error;
  {
    auto store = open();
    auto archive = DayArchive::Open(*store, &error);
    DaySummary day;
    day.cleared = *LocalDateTime::FromIso("2026-03-01T21:00");
    day.total = 1;
    archive->Add(day, {{"first", 1.0f}});
    ASSERT_TRUE(store->Commit());
  }
  FullDiskVfs::SetFull(true);
  {
    auto store = open();
    ASSERT_TRUE(store->WaitingForSpace());
    auto archive = DayArchive::Open(*store, &error);
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->DayCount(), 0u) << "unread until the file is reachable";
    DaySummary day;
    day.cleared = *LocalDateTime::FromIso("2026-03-02T21:00");
    day.total = 2;
    const auto kept = archive->Add(day, {{"second", 2.0f}});
    EXPECT_EQ(archive->Lines(kept).size(), 1u);
    store->SetInt("Count", 0);
    EXPECT_FALSE(store->Commit());
    FullDiskVfs::SetFull(false);
    ASSERT_TRUE(store->Commit());
    ASSERT_EQ(archive->DayCount(), 2u) << "the file's day and the one kept meanwhile";
    EXPECT_EQ(archive->Lines(archive->NewestFirst(0).id)[0].text, "second");
    EXPECT_EQ(archive->Lines(archive->NewestFirst(1).id)[0].text, "first");
  }
  Log::SetSink(nullptr);
}

}  // namespace
