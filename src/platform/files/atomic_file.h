// Replaces a whole file so that after a crash at any moment the file holds either its old
// or its new content, never a mix: the bytes go to a temporary file in the same folder,
// which is flushed to the disk and renamed over the target, and then the folder is flushed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Returns nothing on success, else a message naming the file and the reason; on failure
  // the previous file is untouched and no temporary file is left behind.
  static std::optional<std::string> Replace(const std::filesystem::path& path,
                                            std::string_view bytes);
};
