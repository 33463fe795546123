/*
 * Moves a preference file aside in a scratch directory and checks the names and bytes left behind.
 * The tests that pass a fixed stamp can force name clashes or predict the exact result. The one
 * that leaves the stamp to the mover can check only its shape, because the time is not known
 * beforehand. A companion such as -shm has to follow its database under the same new name.
 */
#include "platform/prefs/corrupt_file_mover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"

namespace {

TEST(CorruptFileMoverTest, NeverOverwritesAnEarlierCopy) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "prefs.sqlite3";
  std::vector<std::string> expected;
  for (int round = 1; round <= 3; ++round) {
    const std::string bytes = "round " + std::to_string(round);
    ScratchDirectory::WriteFile(file, bytes);
    ScratchDirectory::WriteFile(scratch.Path() / "prefs.sqlite3-shm", bytes + " shm");
    std::string error;
    auto moved = CorruptFileMover::MoveAside(file, "20240102-030405", &error);
    ASSERT_TRUE(moved.has_value()) << error;
    // The first copy takes the bare stamp and later ones add a counter that starts at 2, so round
    // 3 ends in -030405-3.
    const std::string name = round == 1
                                 ? "prefs.sqlite3.corrupt-20240102-030405"
                                 : "prefs.sqlite3.corrupt-20240102-030405-" + std::to_string(round);
    EXPECT_EQ(moved->filename(), name);
    EXPECT_EQ(ScratchDirectory::ReadFile(*moved), bytes);
    EXPECT_EQ(ScratchDirectory::ReadFile(moved->string() + "-shm"), bytes + " shm");
    expected.push_back(name);
    expected.push_back(name + "-shm");
  }
  std::sort(expected.begin(), expected.end());
  // Comparing the whole directory also shows that the originals are gone and nothing extra was
  // left.
  EXPECT_EQ(ScratchDirectory::List(scratch.Path()), expected);
}

TEST(CorruptFileMoverTest, SkipsANameWhoseJournalIsTaken) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "prefs.sqlite3";
  ScratchDirectory::WriteFile(file, "db");
  // The database name corrupt-X is still free here; its -wal name alone must rule it out, or the
  // moved database would sit beside a foreign journal.
  ScratchDirectory::WriteFile(scratch.Path() / "prefs.sqlite3.corrupt-X-wal", "someone else's");
  std::string error;
  auto moved = CorruptFileMover::MoveAside(file, "X", &error);
  ASSERT_TRUE(moved.has_value()) << error;
  EXPECT_EQ(moved->filename(), "prefs.sqlite3.corrupt-X-2");
  EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "prefs.sqlite3.corrupt-X-wal"),
            "someone else's");
}

TEST(CorruptFileMoverTest, StampsWithTheDateAndTime) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "prefs.sqlite3";
  ScratchDirectory::WriteFile(file, "db");
  std::string error;
  auto moved = CorruptFileMover::MoveAside(file, &error);
  ASSERT_TRUE(moved.has_value()) << error;
  const std::string name = moved->filename().string();
  const std::string prefix = "prefs.sqlite3.corrupt-";
  // The 15 characters are eight digits, a dash and six digits, so the dash is at offset 8.
  ASSERT_EQ(name.size(), prefix.size() + 15) << name;
  EXPECT_EQ(name.substr(0, prefix.size()), prefix);
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    EXPECT_TRUE(i == prefix.size() + 8 ? name[i] == '-' : std::isdigit(name[i]) != 0) << name;
  }
}

TEST(CorruptFileMoverTest, MissingFileIsAnError) {
  ScratchDirectory scratch;
  std::string error;
  EXPECT_FALSE(CorruptFileMover::MoveAside(scratch.Path() / "none", "X", &error).has_value());
  EXPECT_NE(error.find("none"), std::string::npos) << error;
}

}  // namespace
