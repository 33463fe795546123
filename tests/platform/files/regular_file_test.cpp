/*
 * Builds one real filesystem entry of each sort in a scratch folder and runs RegularFile::Read
 * over them with a small byte limit. Each result is a status plus either the bytes or a reason,
 * and the tests pin down both. A second test checks the limit itself from both sides.
 */
#include "platform/files/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/files/scratch_directory.h"

namespace {

using Status = RegularFile::Status;

// Whatever sits at the name, the read ends at once: a FIFO with no writer, a device that
// never ends and a folder are refused before a byte is read.
TEST(RegularFileTest, OnlyARegularFileOfASaneSizeIsRead) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "file";
  // The explicit length keeps the zero byte: built from the literal alone, the string would end
  // after "a" and the case would not show that binary content survives.
  ScratchDirectory::WriteFile(file, std::string("a\0b", 3));
  const auto empty = scratch.Path() / "empty";
  ScratchDirectory::WriteFile(empty, "");
  const auto large = scratch.Path() / "large";
  ScratchDirectory::WriteFile(large, std::string(101, 'x'));
  const auto fifo = scratch.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto folder = scratch.Path() / "folder";
  std::filesystem::create_directory(folder);
  const auto link = scratch.Path() / "link";
  std::filesystem::create_symlink(file, link);

  // bytesOrWhy is compared with the bytes when the status is Read and with the reason otherwise.
  // The last case uses a regular file as a parent folder, which counts as Failed, not Missing.
  const struct {
    std::filesystem::path path;
    Status status;
    std::string bytesOrWhy;
  } cases[] = {
      {file, Status::Read, std::string("a\0b", 3)},
      {link, Status::Read, std::string("a\0b", 3)},
      {empty, Status::Read, ""},
      {scratch.Path() / "missing", Status::Missing, ""},
      {large, Status::Failed, "the file is larger than 100 bytes"},
      {fifo, Status::Failed, "not reading it: it is a FIFO, not a regular file"},
      {folder, Status::Failed, "not reading it: it is a folder, not a regular file"},
      {"/dev/zero", Status::Failed, "not reading it: it is a device, not a regular file"},
      {file / "below", Status::Failed, "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    const RegularFile::Contents read = RegularFile::Read(c.path, 100);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(c.status == Status::Read ? read.bytes : read.why, c.bytesOrWhy);
  }
}

TEST(RegularFileTest, AFileOfExactlyTheLimitIsRead) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "file";
  ScratchDirectory::WriteFile(file, std::string(100, 'x'));
  EXPECT_EQ(RegularFile::Read(file, 100).bytes, std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass a limit of 100, but not one of 99.
  EXPECT_EQ(RegularFile::Read(file, 99).status, Status::Failed);
}

}  // namespace
