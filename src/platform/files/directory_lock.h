// Keeps a second copy of the app off a data directory that one is already using: an
// exclusive advisory lock on DIR/.lock, held as long as the object lives. The kernel drops
// the lock when the process dies, so a crash never leaves a stale lock behind.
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
  explicit DirectoryLock(int fd) : fd_(fd) {}

  int fd_ = -1;
};
