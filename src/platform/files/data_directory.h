// The folder that holds everything the app keeps between runs (the preference store and the
// position file). It is the folder given on the command line, else the XDG data folder, else
// the usual one below the home folder; it is created private to the user on first use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class DataDirectory {
 public:
  // Resolves and creates the folder. On failure returns nothing and sets *error to a message
  // naming the folder and the reason.
  static std::optional<DataDirectory> Open(std::optional<std::string> explicitDir,
                                           std::string* error);

  // Where the folder would be, without touching the disk.
  static std::optional<std::filesystem::path> Resolve(const std::optional<std::string>& explicitDir,
                                                      std::string* error);

  // Whether `file` is in the folder `directory` or below it, after following links, or is a
  // hard link of one of the folder's own entries. A folder that does not exist holds nothing.
  static bool Holds(const std::filesystem::path& directory, const std::filesystem::path& file);

  const std::filesystem::path& Path() const { return path_; }

 private:
  explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
};
