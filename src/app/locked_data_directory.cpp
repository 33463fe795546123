/*
 * Takes hold of the data directory for a command that reads a file from elsewhere, and lets go of
 * it again when that command fails. Take resolves the path, refuses an input inside it, opens the
 * directory and then locks it. It remembers whether the directory was there before, which decides
 * what UndoCreation may remove.
 */
#include "app/locked_data_directory.h"

#include "app/app_store_schema.h"

std::optional<LockedDataDirectory> LockedDataDirectory::Take(
    const std::optional<std::string>& dataDirectory, const std::filesystem::path& input,
    std::string* error) {
  const auto path = DataDirectory::Resolve(dataDirectory, error);
  if (!path) {
    return std::nullopt;
  }
  // Refused before Open, so a bad input path does not leave a new directory behind.
  if (auto refused = Refuse(dataDirectory, input)) {
    *error = *refused;
    return std::nullopt;
  }
  std::error_code code;
  // Asked before Open, which makes a missing directory and would hide the difference.
  const bool existed = std::filesystem::exists(*path, code);
  auto directory = DataDirectory::Open(dataDirectory, error);
  if (!directory) {
    return std::nullopt;
  }
  auto lock = DirectoryLock::Acquire(directory->Path(), error);
  if (!lock) {
    return std::nullopt;
  }
  return LockedDataDirectory(std::move(*directory), std::move(*lock), !existed);
}

std::optional<std::string> LockedDataDirectory::Refuse(
    const std::optional<std::string>& dataDirectory, const std::filesystem::path& input) {
  std::string error;
  const auto path = DataDirectory::Resolve(dataDirectory, &error);
  if (input == "-" || !path || !DataDirectory::Holds(*path, input)) {
    return std::nullopt;
  }
  return "it is in the data directory " + path->string() + "; give a file kept elsewhere";
}

std::filesystem::path LockedDataDirectory::Store() const {
  return directory_.Path() / kAppStoreFile;
}

void LockedDataDirectory::UndoCreation() {
  if (!made_) {
    return;
  }
  // The lock is let go first, since its own file is deleted below.
  lock_.reset();
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.Path(), code)) {
    if (entry.path().filename() != ".lock") {
      return;
    }
  }
  std::filesystem::remove(directory_.Path() / ".lock", code);
  std::filesystem::remove(directory_.Path(), code);
}
