// Replaces a whole file so that after a crash at any moment the file holds either its old
// or its new content, never a mix: the bytes go to a temporary file in the same folder,
// which is flushed to the disk and renamed over the target, and then the folder is flushed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AtomicFile {
 public:
  // Returns nothing on success, else a message naming the file and the reason; on failure
  // the previous file is untouched and no temporary file is left behind.
  static std::optional<std::string> Replace(const std::filesystem::path& path,
                                            std::string_view bytes);

  // Removes the temporary files that a save cut short by a crash left in `directory`
  // (NAME.tmp-XXXXXX, regular files only). Only while no save can be running there, as when
  // the folder is locked for this process. Returns what was removed.
  static std::vector<std::filesystem::path> RemoveLeftovers(const std::filesystem::path& directory);
  static bool IsTemporaryName(const std::string& name);
};
