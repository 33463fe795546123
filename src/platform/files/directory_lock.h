// Keeps a second copy of the app off a data directory that one is already using: an
// exclusive advisory lock on the directory itself, which no one can delete from under the
// app while it runs, held as long as the object lives. DIR/.lock is locked as well, as
// earlier builds lock only that file. The kernel drops the locks when the process dies, so a
// crash never leaves a stale lock behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class DirectoryLock {
 public:
  // Takes the lock without waiting. On failure returns nothing and sets *error.
  static std::optional<DirectoryLock> Acquire(const std::filesystem::path& directory,
                                              std::string* error);

  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  DirectoryLock(int directoryFd, int fileFd) : directoryFd_(directoryFd), fileFd_(fileFd) {}
  void Release();

  int directoryFd_ = -1;
  int fileFd_ = -1;  // DIR/.lock, or -1 when it is no regular file
};
