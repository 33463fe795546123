/*
 * Replaces files in a scratch folder and reads back both the contents and the folder listing, so a
 * stray temporary file shows up as well as wrong bytes. Failed replacements must leave the folder
 * as it was, and the clean-up of leftovers is checked by the exact shape of their names.
 */
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"

namespace {

TEST(AtomicFileTest, CreatesAndReplacesWithExactBytes) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "gameobject_data.dat";
  // The length 19 is passed because a plain C string would end at the nul after "with". The empty
  // string then replaces a non-empty file, and the last entry is 1 MiB long.
  const std::string contents[] = {"first", std::string("with\0nul\nand\xff bytes", 19), "",
                                  std::string(1 << 20, 'z')};
  for (const auto& bytes : contents) {
    ASSERT_EQ(AtomicFile::Replace(file, bytes), std::nullopt);
    EXPECT_EQ(ScratchDirectory::ReadFile(file), bytes);
    EXPECT_EQ(ScratchDirectory::List(scratch.Path()),
              std::vector<std::string>{"gameobject_data.dat"})
        << "no temporary file may be left";
  }
}

TEST(AtomicFileTest, FailureLeavesThePreviousStateWhole) {
  ScratchDirectory scratch;
  ScratchDirectory::WriteFile(scratch.Path() / "old.dat", "old");
  std::filesystem::create_directory(scratch.Path() / "dir.dat");
  ScratchDirectory::WriteFile(scratch.Path() / "dir.dat" / "inside", "inside");

  struct Case {
    const char* name;
    std::filesystem::path target;
  } cases[] = {{"missing folder", scratch.Path() / "missing" / "x.dat"},
               {"a folder is in the way", scratch.Path() / "dir.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto error = AtomicFile::Replace(c.target, "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.target.string()), std::string::npos) << *error;
  }
  EXPECT_EQ(ScratchDirectory::List(scratch.Path()),
            (std::vector<std::string>{"dir.dat", "old.dat"}));
  EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "old.dat"), "old");
  EXPECT_EQ(ScratchDirectory::ReadFile(scratch.Path() / "dir.dat" / "inside"), "inside");
}

TEST(AtomicFileTest, LeftoversOfACutShortSaveAreRemovedAndNothingElse) {
  ScratchDirectory scratch;
  const auto& dir = scratch.Path();
  const std::vector<std::string> leftovers = {"gameobject_data.dat.tmp-Ab3xYz", "other.tmp-000000"};
  // Near misses of the shape ".tmp-" plus six letters or digits at the very end: four characters,
  // seven, a dot among the six, and a further ".bak".
  const std::vector<std::string> kept = {"gameobject_data.dat", "prefs.sqlite3",
                                         "notes.tmp-Ab3x",      "notes.tmp-Ab3xYz7",
                                         "notes.tmp-Ab3x.z",    "a.tmp-Ab3xYz.bak"};
  for (const auto& name : leftovers) {
    ScratchDirectory::WriteFile(dir / name, "half");
  }
  for (const auto& name : kept) {
    ScratchDirectory::WriteFile(dir / name, "kept");
  }
  // A folder of that shape is no file of ours.
  std::filesystem::create_directory(dir / "folder.tmp-Ab3xYz");

  const auto removed = AtomicFile::RemoveLeftovers(dir);
  std::vector<std::string> names;
  for (const auto& path : removed) {
    names.push_back(path.filename().string());
  }
  // The order of the returned paths is not part of the check, so they are sorted to match the
  // already sorted list of leftovers.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, leftovers);
  std::vector<std::string> left = kept;
  left.push_back("folder.tmp-Ab3xYz");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(ScratchDirectory::List(dir), left);
  // A folder that does not exist gives an empty result, not an exception.
  EXPECT_TRUE(AtomicFile::RemoveLeftovers(dir / "missing").empty());
}

}  // namespace
