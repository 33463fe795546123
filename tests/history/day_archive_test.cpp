// The archive of past days in the store's file: what it keeps survives a reopen exactly, it
// reaches the disk only with the store's commit (with the keys of the same frame), and what
// it cannot read is left out with an error line, never lost.
#include "history/day_archive.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "archive_fixture.h"
#include "history/archive_ids.h"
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
  // Changes the file behind the store's back, as damage or another program would.
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(store_->Database(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  std::string Errors() const {
    std::string all;
    for (const std::string& error : errors_) {
      all += error + "\n";
    }
    return all;
  }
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

// Rows the app never writes, met at open: each is left out with one error line and stays on
// the disk, and none of them keeps a day cleared later from being saved, nor the keys with it.
TEST_F(DayArchiveTest, DamageInTheArchiveIsLeftOutAndNeverJamsTheNextCommit) {
  struct Case {
    const char* name;
    const char* sql;
    std::size_t days;  // read of those the case leaves in the file
    const char* error;
  };
  const Case cases[] = {
      {"lines of no day", "INSERT INTO archived_lines VALUES(1, 0, 'orphan', 1.0)", 0,
       "lines of no past day (day 1)"},
      {"ids at both ends of the 64-bit range",
       "INSERT INTO archived_days VALUES(-9223372036854775808, NULL, '2026-02-01T21:00:00', 1.0, "
       "NULL, 0), (9223372036854775807, NULL, '2026-02-02T21:00:00', 2.0, NULL, 0)",
       1, "the past day -9223372036854775808 has an id no day is given"},
      {"a line count its lines do not match",
       "INSERT INTO archived_days VALUES(4, NULL, '2026-02-01T21:00:00', 1.0, NULL, 3); "
       "INSERT INTO archived_lines VALUES(4, 0, 'a', 1.0), (4, 2, 'c', 1.0)",
       0, "the past day 4 names 3 lines but holds 2"},
      {"lines out of their places",
       "INSERT INTO archived_days VALUES(5, NULL, '2026-02-01T21:00:00', 1.0, NULL, 2); "
       "INSERT INTO archived_lines VALUES(5, 1, 'b', 1.0), (5, 2, 'c', 1.0)",
       0, "the past day 5 names 2 lines but holds 2"},
      {"a total beyond a 32-bit float",
       "INSERT INTO archived_days VALUES(6, NULL, '2026-02-01T21:00:00', 1e300, NULL, 0)", 0,
       "the past day 6 has a total beyond a 32-bit float (1e+300)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    archive_.reset();
    store_.reset();
    std::filesystem::remove(file_);
    Reopen();
    Exec(c.sql);
    errors_.clear();
    Reopen();
    EXPECT_EQ(archive_->DayCount(), c.days);
    ASSERT_EQ(errors_.size(), 1u) << Errors();
    EXPECT_NE(errors_[0].find(c.error), std::string::npos) << errors_[0];
    const auto id =
        archive_->Add(Day(nullptr, "2026-03-01T21:00", 5, std::nullopt), {{"new", 5.0f}});
    EXPECT_GE(id, 1);
    store_->SetInt("Count", 0);
    ASSERT_TRUE(store_->Commit()) << Errors();
    Reopen();
    ASSERT_EQ(archive_->DayCount(), c.days + 1);
    EXPECT_EQ(archive_->Lines(id), (std::vector<ArchivedLine>{{"new", 5.0f}}));
    EXPECT_EQ(store_->Find("Count"), PrefValue(0));
  }
}

// A file the app left clean has its days read without counting their lines, as the app wrote
// them whole; one whose damage was left out at an opening is checked in full at every opening
// after it, so the damage is never taken for a day.
TEST_F(DayArchiveTest, OnlyAFileLeftCleanWithoutDamageIsReadWithoutCountingItsLines) {
  const auto open = [&] {
    archive_.reset();
    store_.reset();
    store_ = SqlitePreferenceStore::Open(file_, ArchiveTables::Schema());
    ASSERT_NE(store_, nullptr);
    store_->MarkCleanClose();
    std::string error;
    archive_ = DayArchive::Open(*store_, &error);
    ASSERT_NE(archive_, nullptr) << error;
  };
  open();
  archive_->Add(Day(nullptr, "2026-03-01T21:00", 3, std::nullopt), {{"a", 1.0f}, {"b", 2.0f}});
  ASSERT_TRUE(store_->Commit());
  open();
  EXPECT_FALSE(store_->CheckedInFull());
  ASSERT_EQ(archive_->DayCount(), 1u);
  EXPECT_EQ(archive_->Lines(archive_->NewestFirst(0).id).size(), 2u);
  // A day cleared before any is asked for takes an id of its own.
  open();
  const auto added = archive_->Add(Day(nullptr, "2026-03-02T21:00", 4, std::nullopt), {});
  ASSERT_EQ(archive_->DayCount(), 2u);
  EXPECT_NE(archive_->NewestFirst(1).id, added);
  ASSERT_TRUE(store_->Commit());
  archive_->Remove(added);
  ASSERT_TRUE(store_->Commit());
  // Damage made by another hand: the file is not as the app left it.
  archive_.reset();
  store_.reset();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other,
                         "INSERT INTO archived_days VALUES(7, NULL, '2026-02-01T21:00:00', 1.0, "
                         "NULL, 3)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    errors_.clear();
    open();
    EXPECT_TRUE(store_->CheckedInFull());
    EXPECT_EQ(archive_->DayCount(), 1u);
    ASSERT_EQ(errors_.size(), 1u) << Errors();
    EXPECT_NE(errors_[0].find("the past day 7 names 3 lines but holds 0"), std::string::npos)
        << errors_[0];
  }
}

// What a file left clean does not say at its opening never lends a stored id to a new day:
// lines of no day that a damaged file kept when an earlier build left it clean, or past days
// that cannot be read when first asked for (a new day then takes the file's next free id at
// its commit, and the days are read again once a commit reaches the file).
TEST_F(DayArchiveTest, ADayClearedInAFileLeftCleanNeverTakesAnIdTheFileHolds) {
  archive_->Add(Day(nullptr, "2026-03-01T21:00", 3, std::nullopt), {{"a", 1.0f}});
  ASSERT_TRUE(store_->Commit());
  Exec("INSERT INTO archived_lines VALUES(2, 0, 'stray', 5.0)");
  // Left clean by a build that read no archive; opened trusting it.
  const auto openLeftClean = [&] {
    archive_.reset();
    store_.reset();
    store_ = SqlitePreferenceStore::Open(file_, ArchiveTables::Schema());
    ASSERT_NE(store_, nullptr);
    store_->MarkCleanClose();
    store_.reset();
    store_ = SqlitePreferenceStore::Open(file_, ArchiveTables::Schema());
    ASSERT_NE(store_, nullptr);
    ASSERT_FALSE(store_->CheckedInFull());
    std::string error;
    archive_ = DayArchive::Open(*store_, &error);
    ASSERT_NE(archive_, nullptr) << error;
  };
  openLeftClean();
  const auto past = archive_->Add(Day(nullptr, "2026-03-02T21:00", 4, std::nullopt), {{"b", 2}});
  ASSERT_TRUE(store_->Commit()) << Errors();
  EXPECT_EQ(archive_->Lines(past), (std::vector<ArchivedLine>{{"b", 2}}));

  openLeftClean();
  errors_.clear();
  Exec("ALTER TABLE archived_days RENAME TO days_away");
  EXPECT_EQ(archive_->DayCount(), 0u);
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("the past days cannot be read"), std::string::npos) << errors_[0];
  Exec("ALTER TABLE days_away RENAME TO archived_days");
  const auto added = archive_->Add(Day(nullptr, "2026-03-03T21:00", 5, std::nullopt), {{"c", 3}});
  ASSERT_TRUE(store_->Commit()) << Errors();
  ASSERT_EQ(archive_->DayCount(), 3u);
  EXPECT_EQ(archive_->Find(added)->total, 5);
  EXPECT_EQ(archive_->Lines(archive_->NewestFirst(2).id), (std::vector<ArchivedLine>{{"a", 1}}));
  EXPECT_EQ(archive_->Lines(archive_->NewestFirst(1).id), (std::vector<ArchivedLine>{{"b", 2}}));
  EXPECT_EQ(archive_->Lines(added), (std::vector<ArchivedLine>{{"c", 3}}));
}

// A day's target, a line's protein and the last target that no 32-bit float holds are left out
// with an error line, never shown as an infinity or summed.
TEST_F(DayArchiveTest, NumbersNoFloatHoldsAreLeftOutWithAnErrorLine) {
  Exec(
      "INSERT INTO archived_days VALUES(1, NULL, '2026-02-01T21:00:00', 27.0, 1e300, 2); "
      "INSERT INTO archived_lines VALUES(1, 0, 'far=1gr of proteins', 1e308), "
      "(1, 1, 'fine=26gr of proteins', 26.0); "
      "INSERT INTO archive_state VALUES('last_target', -1e300), "
      "('last_target_at', '2026-02-01T09:00:00')");
  errors_.clear();
  Reopen();
  ASSERT_EQ(archive_->DayCount(), 1u);
  EXPECT_EQ(archive_->NewestFirst(0).total, 27.0f);
  EXPECT_FALSE(archive_->NewestFirst(0).target);
  EXPECT_FALSE(archive_->LastTarget());
  ASSERT_EQ(errors_.size(), 2u) << Errors();
  EXPECT_NE(errors_[0].find("the past day 1 has a target beyond a 32-bit float"),
            std::string::npos);
  EXPECT_NE(errors_[1].find("the last target is beyond a 32-bit float"), std::string::npos);
  errors_.clear();
  EXPECT_EQ(archive_->Lines(1), (std::vector<ArchivedLine>{{"far=1gr of proteins", std::nullopt},
                                                           {"fine=26gr of proteins", 26.0f}}));
  ASSERT_EQ(errors_.size(), 1u) << Errors();
  EXPECT_NE(errors_[0].find("\"far=1gr of proteins\" of the past day 1 has a protein"),
            std::string::npos);
}

// Ids are never worked out past the 64-bit range: after the last one, a new day takes the
// smallest id that no row holds.
TEST(ArchiveIdsTest, TheNextIdFollowsTheLargestOrFillsTheFirstGapAtTheTop) {
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
  ArchiveIds none;
  EXPECT_EQ(none.Claim(), 1);
  EXPECT_EQ(none.Claim(), 2);
  ArchiveIds gapped;
  for (const std::int64_t id :
       {std::int64_t{7}, std::int64_t{3}, std::int64_t{3}, std::int64_t{-4}}) {
    gapped.Take(id);
  }
  EXPECT_FALSE(gapped.Taken(-4)) << "no day has such an id";
  EXPECT_EQ(gapped.Claim(), 8);
  ArchiveIds top;
  for (const std::int64_t id : {kLast, std::int64_t{1}, std::int64_t{2}, std::int64_t{4}}) {
    top.Take(id);
  }
  EXPECT_EQ(top.Claim(), 3);
  EXPECT_EQ(top.Claim(), 5);
  EXPECT_TRUE(top.Taken(kLast));
}

}  // namespace

namespace {

// A store opened on a full disk holds no connection: the archive is read at the first commit
// that reaches the file.
class DayArchiveFullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([](LogLevel, std::string_view) {});
    FullDiskVfs::Register();
  }
  void TearDown() override {
    FullDiskVfs::SetFull(false);
    Log::SetSink(nullptr);
  }
  std::unique_ptr<SqlitePreferenceStore> open() {
    return SqlitePreferenceStore::Open(scratch_.Path() / "prefs.sqlite3", ArchiveTables::Schema(),
                                       FullDiskVfs::kName);
  }
  ScratchDirectory scratch_;
};

// A day cleared before the archive is read takes the next free id of the file.
TEST_F(DayArchiveFullDiskTest, ADayClearedWhileTheDiskIsFullJoinsTheFileOnceThereIsSpace) {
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
}

// A day cleared while the archive is unread has an id no stored day has; once written it
// takes the file's next free id, and taking it out again, a commit later, takes out that day
// and no other.
TEST_F(DayArchiveFullDiskTest, ADayKeptWhileUnreadIsTakenOutByItsOwnIdAfterItsCommit) {
  DaySummary day;
  day.cleared = *LocalDateTime::FromIso("2026-03-01T21:00");
  std::string error;
  {
    auto store = open();
    auto archive = DayArchive::Open(*store, &error);
    archive->Add(day, {{"first", 1.0f}});
    ASSERT_TRUE(store->Commit());
  }
  FullDiskVfs::SetFull(true);
  {
    auto store = open();
    auto archive = DayArchive::Open(*store, &error);
    ASSERT_NE(archive, nullptr) << error;
    day.cleared = *LocalDateTime::FromIso("2026-03-02T21:00");
    const auto kept = archive->Add(day, {{"second", 2.0f}});
    EXPECT_LT(kept, 1) << "no stored day has it";
    EXPECT_FALSE(store->Commit());
    FullDiskVfs::SetFull(false);
    ASSERT_TRUE(store->Commit());
    ASSERT_EQ(archive->Lines(kept), (std::vector<ArchivedLine>{{"second", 2.0f}}));
    archive->Remove(kept);
    ASSERT_TRUE(store->Commit());
    ASSERT_EQ(archive->DayCount(), 1u);
  }
  auto store = open();
  auto archive = DayArchive::Open(*store, &error);
  ASSERT_EQ(archive->DayCount(), 1u);
  EXPECT_EQ(archive->Lines(archive->NewestFirst(0).id),
            (std::vector<ArchivedLine>{{"first", 1.0f}}));
}

}  // namespace
