// Opening trusts a file only as the store itself left it at a clean close; every other file
// (after a crash, changed by another hand, swapped for another) gets the full integrity
// check, and a damaged one is moved aside as ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/prefs/clean_close_mark.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// Drives the store through open, close and reopen on a scratch file, and reads from CheckedInFull
// whether an opening ran the full check. LeaveClean writes a small store and leaves a mark beside
// it; a test may then alter the file, its neighbours or the mark, and Reopen opens the result
// under the same key series. The order matters: the mark is written when the store object goes
// away, so the first store has to be out of scope before the file is looked at or opened again.
class SqliteStoreTrustTest : public ::testing::Test {
 public:
  SqliteStoreTrustTest() {
    // The sink is shared by the whole process, so the destructor replaces this silent one before
    // the next test runs.
    Log::SetSink([](LogLevel, std::string_view) {});
  }
  ~SqliteStoreTrustTest() override { Log::SetSink(nullptr); }

  // A store of a few lines, closed cleanly.
  void LeaveClean() {
    auto store = SqlitePreferenceStore::Open(file_, StoreSchema().AddKeySeries("ListItems"));
    ASSERT_NE(store, nullptr);
    // Only a request: the mark itself appears at the close. A store that never makes this call
    // leaves none.
    store->MarkCleanClose();
    for (int i = 0; i < 50; ++i) {
      store->SetString("ListItems" + std::to_string(i), "150gr of Pork=40.5gr of proteins");
    }
    store->SetInt("Count", 50);
    ASSERT_TRUE(store->Commit());
  }
  std::unique_ptr<SqlitePreferenceStore> Reopen() {
    auto store = SqlitePreferenceStore::Open(file_, StoreSchema().AddKeySeries("ListItems"));
    // ASSERT_ macros work only in functions that return void, so this helper records a failure
    // with EXPECT_ and guards the call below against null.
    EXPECT_NE(store, nullptr);
    if (store) {
      // Asked for again at each reopening, so that this store's own close leaves a mark for the
      // next one.
      store->MarkCleanClose();
    }
    return store;
  }
  bool Moved() const {
    for (const auto& name : ScratchDirectory::List(scratch_.Path())) {
      if (name.find(".corrupt-") != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  // Keeps the file's modification time across `change`, as a careful tool would.
  void KeepingItsTimes(const std::function<void()>& change) {
    struct stat before {};
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    change();
    // utimensat takes the access time first, then the modification time. The inode's change time
    // can't be put back this way; the kernel moves it on.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file_.c_str(), times, 0), 0);
  }

  ScratchDirectory scratch_;
  // Has to stay below scratch_, since members are initialised in the order they are declared and
  // this one reads the directory's path.
  std::filesystem::path file_ = scratch_.Path() / "prefs.sqlite3";
};

// PD_SOURCE_DIR gives the root of the sources; when it is unset the path is taken from the working
// directory. The null test is needed because a path can't be built from a null pointer.
std::string FuzzerFind(const char* name) {
  const char* source = std::getenv("PD_SOURCE_DIR");
  return ScratchDirectory::ReadFile(std::filesystem::path(source ? source : ".") /
                                    "fuzz/corpus/prefs_store" / name);
}

TEST_F(SqliteStoreTrustTest, AStoreLeftCleanIsTrustedOnceAndItsMarkGoesAtOpening) {
  LeaveClean();
  EXPECT_TRUE(std::filesystem::exists(CleanCloseMark::PathFor(file_)));
  EXPECT_FALSE(std::filesystem::exists(file_.string() + "-wal"));
  {
    auto store = Reopen();
    EXPECT_FALSE(store->CheckedInFull());
    EXPECT_EQ(store->GetInt("Count"), 50);
    std::vector<std::string> lines;
    store->ReadTexts("ListItems", 50, lines);
    EXPECT_EQ(lines.back(), "150gr of Pork=40.5gr of proteins");
    // While it is open there is no mark: a crash from here on is checked in full.
    EXPECT_FALSE(std::filesystem::exists(CleanCloseMark::PathFor(file_)));
    store->SetInt("Count", 49);
    ASSERT_TRUE(store->Commit());
  }
  // The inner store has closed after its commit of 49, so this opening relies on a new mark that
  // covers the changed file.
  EXPECT_FALSE(Reopen()->CheckedInFull());
}

TEST_F(SqliteStoreTrustTest, AStoreThatDoesNotMarkItsCloseLeavesNoMark) {
  {
    // Opened directly and not through Reopen, which would ask for the mark.
    auto store = SqlitePreferenceStore::Open(file_);
    store->SetInt("Count", 1);
    ASSERT_TRUE(store->Commit());
  }
  EXPECT_FALSE(std::filesystem::exists(CleanCloseMark::PathFor(file_)));
  EXPECT_TRUE(Reopen()->CheckedInFull());
}

TEST_F(SqliteStoreTrustTest, AStoreLeftByACrashIsCheckedInFull) {
  LeaveClean();
  // No store is open in the parent here, so no SQLite connection is carried across the fork. The
  // child's exit status reports whether its commit succeeded.
  const pid_t child = fork();
  if (child == 0) {
    auto store = SqlitePreferenceStore::Open(file_, StoreSchema().AddKeySeries("ListItems"));
    store->SetInt("Count", 7);
    _exit(store->Commit() ? 0 : 1);  // no close: as a killed app
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto store = Reopen();
  EXPECT_TRUE(store->CheckedInFull());
  // 7 and not the 50 of LeaveClean: the child's commit survives although its store was never
  // closed.
  EXPECT_EQ(store->GetInt("Count"), 7);
}

TEST_F(SqliteStoreTrustTest, AStoreChangedBehindItsBackIsCheckedInFull) {
  const struct {
    const char* name;
    // The changes reach the fixture through its base type, which is why its members are public: a
    // derived test can't use protected members through a base reference.
    std::function<void(SqliteStoreTrustTest&)> change;
  } cases[] = {
      {"a byte changed in place, its times kept",
       [](SqliteStoreTrustTest& t) {
         // Overwrites one byte at offset 4096 + 4000 = 8096. The file is opened without O_TRUNC,
         // so its other bytes stay as they were.
         t.KeepingItsTimes([&t] {
           const int fd = ::open(t.file_.c_str(), O_WRONLY);
           ASSERT_GE(fd, 0);
           const char byte = 'X';
           ASSERT_EQ(::pwrite(fd, &byte, 1, 4096 + 4000), 1);
           ::close(fd);
         });
       }},
      {"a copy of the same bytes swapped in, its times kept",
       [](SqliteStoreTrustTest& t) {
         // The copy is a file of its own with its own inode, and the rename puts it under the old
         // name. The contents are equal, so comparing bytes would not reveal the swap.
         const std::filesystem::path copy = t.scratch_.Path() / "copy";
         std::filesystem::copy_file(t.file_, copy);
         t.KeepingItsTimes([&] { std::filesystem::rename(copy, t.file_); });
       }},
      {"a journal left beside it",
       [](SqliteStoreTrustTest& t) { ScratchDirectory::WriteFile(t.file_.string() + "-wal", ""); }},
      {"the mark written by another hand",
       [](SqliteStoreTrustTest& t) {
         ScratchDirectory::WriteFile(CleanCloseMark::PathFor(t.file_), "1 0 0 0 0 0 0 0 0\n");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the directory so that no journal, mark or moved file of the last case reaches this
    // one. The last case's store was destroyed at the end of its loop pass.
    std::filesystem::remove_all(scratch_.Path());
    std::filesystem::create_directories(scratch_.Path());
    LeaveClean();
    c.change(*this);
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    // Asks only that the full check ran, not how it ended, since some of these files still hold
    // sound data.
    EXPECT_TRUE(store->CheckedInFull());
  }
}

TEST_F(SqliteStoreTrustTest, ADamagedFileSwappedInUnderTheMarkIsMovedAside) {
  LeaveClean();
  // Keys out of order pass every check but the full one.
  const std::string damaged = FuzzerFind("keys_out_of_order");
  // Stops before an empty file could be swapped in and take the place of the damaged one.
  ASSERT_FALSE(damaged.empty());
  const std::filesystem::path swapped = scratch_.Path() / "swapped";
  ScratchDirectory::WriteFile(swapped, damaged);
  std::filesystem::rename(swapped, file_);
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(Moved());
  EXPECT_FALSE(store->HasKey("Count"));
}

}  // namespace
