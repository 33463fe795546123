// `restore` on the real program: a backup comes back whole and the store it replaces is kept
// aside with its journal; a copy taken beside a live journal brings the journal's changes;
// and every refusal is one error line with exit status 1 (2 for a usage error) that leaves
// the data directory exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/real_program.h"
#include "history/store_restore.h"
#include "platform/files/scratch_directory.h"

namespace fs = std::filesystem;
using real_program::Diary;
using real_program::Outcome;
using real_program::Quote;

namespace {

// A day cleared on a set clock, then a line of today.
const char* kTwoDays =
    "clock 2026-03-01T08:30\n"
    "press FoodSelection\npress CanvasMeat\npress CanvasPork\ntype porkinputField 150\n"
    "press CanvasPorkgr\nstep\npress back\n"
    "clock 2026-03-01T22:10\npress DailyProteins\npress allmhden\nstep\n"
    "clock 2026-03-02T07:45\npress FoodSelection\npress CanvasAddYourFood\n"
    "type YourFoodinputField Shake \"big\", with; commas\ntype YourProteinsinputField 24\n"
    "press CanvasAddYourFoodGr\nstep\nquit\n";

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // Passing an error code makes a folder that is not there give an empty map instead of an
  // exception. Two maps are equal only when names and bytes both agree, so one comparison shows a
  // file added, removed or rewritten.
  std::map<std::string, std::string> files;
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(folder, code)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? ScratchDirectory::ReadFile(entry.path()) : "(not a file)";
  }
  return files;
}

// Googletest builds a new fixture for each test, so every test starts from its own scratch
// directory, with neither the data directory nor the backup there until the test makes them.
class RestoreCommandTest : public ::testing::Test {
 protected:
  Outcome Run(const std::string& arguments) { return Diary(arguments, scratch_.Path()); }

  // Runs a play script on a data directory and returns what it printed.
  std::string Play(const fs::path& data, const std::string& script) {
    const fs::path file = scratch_.Path() / "script.play";
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the program reads it. Each play overwrites the script of the one before.
    std::ofstream(file) << script;
    Outcome played = Run("play --data-dir " + Quote(data) + " " + Quote(file));
    EXPECT_EQ(played.status, 0) << played.err;
    return played.out;
  }

  std::string Export(const fs::path& data) {
    Outcome exported = Run("export --data-dir " + Quote(data));
    EXPECT_EQ(exported.status, 0) << exported.err;
    return exported.out;
  }

  // Has to stay declared before the two paths, whose initialisers call it: members are initialised
  // in the order of their declaration.
  ScratchDirectory scratch_;
  fs::path data_ = scratch_.Path() / "data";
  fs::path backup_ = scratch_.Path() / "backup.sqlite3";
};

// Two diaries are told apart by their exports, the backed-up one and the later one: the first
// restore must give the former back, and the second, from the file set aside, the latter.
TEST_F(RestoreCommandTest, TheBackupComesBackAndTheReplacedStoreIsKeptAsideWithItsJournal) {
  Play(data_, kTwoDays);
  ASSERT_EQ(Run("backup --data-dir " + Quote(data_) + " " + Quote(backup_)).status, 0);
  const std::string backedUp = Export(data_);
  // Later changes, with the last of them still in the journal of an app that was killed.
  Play(data_,
       "press FoodSelection\npress CanvasMeat\npress CanvasPork\ntype porkinputField 99\n"
       "press CanvasPorkgr\nstep\n");
  const std::string later = Export(data_);
  // If the later play had changed nothing, the comparison after the restore would pass even for a
  // restore that did nothing.
  ASSERT_NE(later, backedUp);
  ASSERT_TRUE(fs::exists(data_ / "prefs.sqlite3-wal"));
  const std::string store = ScratchDirectory::ReadFile(data_ / "prefs.sqlite3");
  const std::string journal = ScratchDirectory::ReadFile(data_ / "prefs.sqlite3-wal");

  Outcome restored = Run("restore --data-dir " + Quote(data_) + " " + Quote(backup_));
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.err, "");
  EXPECT_FALSE(fs::exists(data_ / "prefs.sqlite3-wal")) << "the old journal went with its store";
  EXPECT_EQ(Export(data_), backedUp);

  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(data_)) {
    const std::string name = entry.path().filename().string();
    // The -wal and -shm companions of the kept store carry the same prefix, so they are left out
    // here, and one restore must yield exactly one entry.
    if (name.rfind("prefs.sqlite3.before-restore-", 0) == 0 && name.find("-wal") == name.npos &&
        name.find("-shm") == name.npos) {
      aside.push_back(entry.path());
    }
    EXPECT_EQ(name.find(".tmp-"), name.npos) << "nothing of the copy is left: " << name;
  }
  ASSERT_EQ(aside.size(), 1u);
  // 29 is the length of "prefs.sqlite3.before-restore-", 13 characters for the store's name and 16
  // for the mark. The 15 left are eight digits of date, a hyphen and six digits of time.
  const std::string stamp = aside[0].filename().string().substr(29);
  EXPECT_EQ(stamp.size(), 15u) << "YYYYMMDD-HHMMSS";
  EXPECT_NE(restored.out.find(aside[0].string()), std::string::npos) << restored.out;
  EXPECT_EQ(ScratchDirectory::ReadFile(aside[0]), store);
  // SQLite looks for a write-ahead log at the database's own name with -wal added, so the journal
  // has to be renamed along with its store, or opening the kept file would miss its changes.
  EXPECT_EQ(ScratchDirectory::ReadFile(aside[0].string() + "-wal"), journal);

  // The store set aside is a whole store: restored in turn, it gives the later diary back.
  const fs::path kept = scratch_.Path() / "kept.sqlite3";
  // Copied out of the data directory first, as restore refuses a file that lies in it. Both copies
  // take one base name, so the journal still belongs to its store.
  fs::copy_file(aside[0], kept);
  fs::copy_file(aside[0].string() + "-wal", kept.string() + "-wal");
  ASSERT_EQ(Run("restore --data-dir " + Quote(data_) + " " + Quote(kept)).status, 0);
  EXPECT_EQ(Export(data_), later);
  EXPECT_EQ(ScratchDirectory::ReadFile(kept), store) << "the file restored is only read";
}

TEST_F(RestoreCommandTest, AFreshDataDirectoryIsMadeForTheBackup) {
  const fs::path first = scratch_.Path() / "first";
  Play(first, kTwoDays);
  ASSERT_EQ(Run("backup --data-dir " + Quote(first) + " " + Quote(backup_)).status, 0);
  const fs::path fresh = scratch_.Path() / "new" / "data";
  Outcome restored = Run("restore --data-dir " + Quote(fresh) + " " + Quote(backup_));
  ASSERT_EQ(restored.status, 0) << restored.err;
  // An equality over all the bits, not a test of the owner's alone: the mode must be exactly 0700,
  // with nothing for group or others.
  EXPECT_EQ((fs::status(fresh).permissions() & fs::perms::all), fs::perms::owner_all);
  EXPECT_EQ(Export(fresh), Export(first));
  // The first day was cleared, so the one line of the second day stands at index 0. Its quotes,
  // semicolon and comma must come through unchanged.
  EXPECT_NE(Play(fresh, "press DailyProteins\nchildren listItemFolder\nquit\n")
                .find("listItemFolder[0]=Shake \"big\", with; commas=24gr of proteins"),
            std::string::npos);
}

TEST_F(RestoreCommandTest, EveryRefusalIsOneLineAndLeavesTheDataDirectoryAsItWas) {
  Play(data_, kTwoDays);
  ASSERT_EQ(Run("backup --data-dir " + Quote(data_) + " " + Quote(backup_)).status, 0);
  const std::string good = ScratchDirectory::ReadFile(backup_);
  const fs::path files = scratch_.Path() / "files";
  fs::create_directories(files);
  // Returns the path already quoted, so a case in the table below can create its file and name it
  // in one expression.
  auto write = [&](const std::string& name, const std::string& bytes) {
    ScratchDirectory::WriteFile(files / name, bytes);
    return Quote(files / name);
  };
  // A database of another program, and one holding a table this app does not make (as a
  // newer app's would).
  auto database = [&](const std::string& name, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open((files / name).c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return Quote(files / name);
  };
  std::string newer = good;
  // Bytes 18 and 19 of an SQLite header are the write and read format versions, 1 for a rollback
  // journal and 2 for a write-ahead log. With 3 in both, an otherwise good backup claims a format
  // beyond these.
  newer[18] = newer[19] = 3;
  ::mkfifo((files / "fifo").c_str(), 0600);
  fs::create_directories(files / "folder");
  const fs::path large = files / "large.sqlite3";
  // One byte over the limit is the smallest size that must be refused; a sparse file reaches it
  // without filling the disk.
  real_program::MakeSparseFile(large, StoreRestore::kMaxBytes + 1);
  fs::create_symlink(data_ / "prefs.sqlite3", files / "link-to-store");
  fs::create_hard_link(data_ / "prefs.sqlite3", files / "hard-link-to-store");
  // These are the bytes of the good backup, so its place is the sole reason to refuse it.
  ScratchDirectory::WriteFile(data_ / "copy-kept-here.sqlite3", good);

  const std::string dir = "--data-dir " + Quote(data_) + " ";
  const std::vector<real_program::Refusal> cases = {
      {"no such file", dir + Quote(files / "none"), 1, "there is no such file"},
      {"a folder", dir + Quote(files / "folder"), 1, "it is a folder, not a regular file"},
      {"a FIFO", dir + Quote(files / "fifo"), 1, "it is a FIFO, not a regular file"},
      {"a device", dir + "/dev/zero", 1, "it is a device, not a regular file"},
      {"too large", dir + Quote(large), 1, "larger than 1073741824 bytes"},
      {"empty", dir + write("empty", ""), 1, "the file is empty"},
      {"not a database", dir + write("text", std::string(8192, 'Z')), 1, "not a database"},
      {"damaged",
       dir + write("damaged", good.substr(0, 1024) + std::string(good.size() - 1024, 'Z')), 1,
       "it is not a store this app can open"},
      {"another program's database", dir + database("other", "CREATE TABLE notes(x)"), 1,
       "not a diary store"},
      {"a newer app's store",
       dir + database("newer-app",
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
                      "value ANY) STRICT, WITHOUT ROWID; "
                      "CREATE TABLE meals(x)"),
       1, "\"meals\" that this app does not create"},
      {"a newer file format", dir + write("newer", newer), 1, "written by a newer version"},
      {"the store itself", dir + Quote(data_ / "prefs.sqlite3"), 1, "in the data directory"},
      {"its journal", dir + Quote(data_ / "prefs.sqlite3-wal"), 1, "in the data directory"},
      {"a file kept in the data directory", dir + Quote(data_ / "copy-kept-here.sqlite3"), 1,
       "in the data directory"},
      {"a link to the store", dir + Quote(files / "link-to-store"), 1, "in the data directory"},
      {"a hard link of the store", dir + Quote(files / "hard-link-to-store"), 1,
       "in the data directory"},
      {"standard input", dir + "- <" + Quote(backup_), 2, "unexpected argument '-' for restore"},
      {"no file", dir, 2, "restore needs the backup file to put back"},
  };
  ASSERT_TRUE(fs::exists(data_ / "prefs.sqlite3"));
  // Taken after the extra copy was put into the data directory, so none of the setup counts as a
  // change.
  const auto before = Contents(data_);
  for (const real_program::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    real_program::ExpectRefused(Run("restore " + c.arguments), c);
    EXPECT_EQ(Contents(data_), before);
  }
  // Into a data directory that is not there yet, a refused file makes none.
  const fs::path missing = scratch_.Path() / "missing";
  EXPECT_EQ(Run("restore --data-dir " + Quote(missing) + " " + write("text2", "no store")).status,
            1);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(RestoreCommandTest, ARunningAppKeepsItsStore) {
  Play(data_, kTwoDays);
  ASSERT_EQ(Run("backup --data-dir " + Quote(data_) + " " + Quote(backup_)).status, 0);
  // Moves the diary on from the backup, so a restore that got through would show up as a
  // difference in the last export.
  Play(data_, "press DailyProteins\npress allmhden\nstep\nquit\n");
  const std::string before = Export(data_);
  // The app reads its script from a FIFO and answers its first line once it holds the data
  // directory; the restore runs then, and the app is told to quit after it.
  Outcome outcome = real_program::WhileAppRuns(
      data_,
      Quote(real_program::Program()) + " restore --data-dir " + Quote(data_) + " " + Quote(backup_),
      scratch_.Path());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("another Protein Diary is already running"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  for (const auto& entry : fs::directory_iterator(data_)) {
    EXPECT_EQ(entry.path().filename().string().find("before-restore"), std::string::npos);
  }
  EXPECT_EQ(Export(data_), before);
}

}  // namespace
