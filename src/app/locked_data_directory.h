// The data directory as `restore` and `import` hold it: resolved as the app resolves it,
// made when missing, and locked as a running app locks it, so neither runs beside an app or
// beside each other. The file a command reads must not be in the directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/data_directory.h"
#include "platform/files/directory_lock.h"

class LockedDataDirectory {
 public:
  // The locked directory, or nothing with *error saying why. `input` ("-" for standard
  // input) is refused when it is in the directory.
  static std::optional<LockedDataDirectory> Take(const std::optional<std::string>& dataDirectory,
                                                 const std::filesystem::path& input,
                                                 std::string* error);

  // Nothing when `input` may be read, else why not: it is in the data directory.
  static std::optional<std::string> Refuse(const std::optional<std::string>& dataDirectory,
                                           const std::filesystem::path& input);

  std::filesystem::path Store() const;
  // After a failure: a directory this command made, and still empty but for its lock, goes.
  void UndoCreation();

 private:
  LockedDataDirectory(DataDirectory directory, DirectoryLock lock, bool made)
      : directory_(std::move(directory)), lock_(std::move(lock)), made_(made) {}

  DataDirectory directory_;
  std::optional<DirectoryLock> lock_;
  bool made_;
};
