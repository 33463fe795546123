#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/scratch_directory.h"

namespace {

TEST(AtomicFileTest, CreatesAndReplacesWithExactBytes) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "gameobject_data.dat";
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

}  // namespace
