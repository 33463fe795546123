/*
 * Takes locks on scratch folders and checks that a second attempt is refused, in the same process
 * and from a forked child, until the first lock is released. The lock object owns the claim:
 * moving it hands the claim on and destroying it gives the folder free. Other tests tamper with
 * the .lock file, which must not open the folder to a second holder.
 */
#include "platform/files/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"

namespace {

TEST(DirectoryLockTest, SecondLockOnTheSameFolderFailsWithAClearMessage) {
  ScratchDirectory scratch;
  std::string error;
  auto first = DirectoryLock::Acquire(scratch.Path(), &error);
  ASSERT_TRUE(first.has_value()) << error;
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() / ".lock"));

  // Both attempts come from one process, where POSIX record locks taken with fcntl would not
  // conflict with each other.
  auto second = DirectoryLock::Acquire(scratch.Path(), &error);
  EXPECT_FALSE(second.has_value());
  EXPECT_EQ(error, "another Protein Diary is already running on the data directory " +
                       scratch.Path().string());
}

TEST(DirectoryLockTest, AnotherProcessIsRefusedToo) {
  ScratchDirectory scratch;
  std::string error;
  auto held = DirectoryLock::Acquire(scratch.Path(), &error);
  ASSERT_TRUE(held.has_value()) << error;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports through its exit status: 0 for refused with the expected message, 1 for a
    // lock it should not have got, 2 for another error. It leaves with _exit so that no
    // destructors run and the parent's scratch folder stays in place.
    std::string childError;
    const bool got = DirectoryLock::Acquire(scratch.Path(), &childError).has_value();
    ::_exit(got ? 1 : (childError.find("already running") != std::string::npos ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DirectoryLockTest, OtherFoldersAreIndependentAndReleaseFreesTheFolder) {
  ScratchDirectory one;
  ScratchDirectory two;
  std::string error;
  auto lockOne = DirectoryLock::Acquire(one.Path(), &error);
  ASSERT_TRUE(lockOne.has_value()) << error;
  auto lockTwo = DirectoryLock::Acquire(two.Path(), &error);
  EXPECT_TRUE(lockTwo.has_value()) << error;

  // A moved-from lock must not release what the new owner holds.
  DirectoryLock moved = std::move(*lockOne);
  // This destroys the moved-from object while the claim lives on in the new one, so the next
  // attempt must still fail.
  lockOne.reset();
  EXPECT_FALSE(DirectoryLock::Acquire(one.Path(), &error).has_value());

  { DirectoryLock released = std::move(moved); }
  EXPECT_TRUE(DirectoryLock::Acquire(one.Path(), &error).has_value()) << error;
}

TEST(DirectoryLockTest, MissingFolderIsAnErrorNotACrash) {
  ScratchDirectory scratch;
  std::string error;
  EXPECT_FALSE(DirectoryLock::Acquire(scratch.Path() / "missing", &error).has_value());
  EXPECT_NE(error.find("missing/.lock"), std::string::npos) << error;
}

TEST(DirectoryLockTest, DeletingOrReplacingTheLockFileLetsNoSecondAppIn) {
  ScratchDirectory scratch;
  std::string error;
  auto held = DirectoryLock::Acquire(scratch.Path(), &error);
  ASSERT_TRUE(held.has_value()) << error;
  // A new .lock would be a different file from the one opened first, so a lock on that file alone
  // would not stop a second holder.
  std::filesystem::remove(scratch.Path() / ".lock");
  EXPECT_FALSE(DirectoryLock::Acquire(scratch.Path(), &error).has_value());
  EXPECT_NE(error.find("already running"), std::string::npos) << error;

  // Removing a file that is not there is no error, so this works whether or not the refused
  // attempt made a new one.
  std::filesystem::remove(scratch.Path() / ".lock");
  std::filesystem::create_directory(scratch.Path() / ".lock");
  EXPECT_FALSE(DirectoryLock::Acquire(scratch.Path(), &error).has_value());
  EXPECT_NE(error.find("already running"), std::string::npos) << error;
}

TEST(DirectoryLockTest, ALockFileThatIsNoRegularFileStillLocksTheDirectory) {
  ScratchDirectory scratch;
  ASSERT_EQ(::mkfifo((scratch.Path() / ".lock").c_str(), 0600), 0);
  std::vector<std::string> errors;
  // The sink writes into a local vector, so the previous one is put back before an assertion can
  // end the test.
  auto previous = Log::SetSink([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
  std::string error;
  auto held = DirectoryLock::Acquire(scratch.Path(), &error);
  Log::SetSink(std::move(previous));
  ASSERT_TRUE(held.has_value()) << error;
  // The odd lock file is reported once in the log, yet the lock is granted and, as the last check
  // shows, still excludes others.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("it is not a regular file"), std::string::npos) << errors[0];
  EXPECT_FALSE(DirectoryLock::Acquire(scratch.Path(), &error).has_value());
}

}  // namespace
