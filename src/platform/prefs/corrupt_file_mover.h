// Moves a damaged database file out of the way, together with its -wal and -shm companions,
// to NAME.corrupt-YYYYMMDD-HHMMSS (with -2, -3, ... added when that name is taken). Nothing
// is ever deleted or overwritten, so the user's old data can still be recovered by hand.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class CorruptFileMover {
 public:
  // Uses the current local time for the stamp.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        std::string* error);
  // Returns where the file went, or nothing with *error set.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        const std::string& stamp,
                                                        std::string* error);
  // The same for a sound file set aside for another reason: NAME.LABEL-YYYYMMDD-HHMMSS (as
  // the store a restore replaces, "before-restore").
  static std::optional<std::filesystem::path> MoveAsideAs(const std::filesystem::path& file,
                                                          const std::string& label,
                                                          std::string* error);
};
