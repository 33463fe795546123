// Replaces a whole file so that after a crash at any moment the file holds either its old
// or its new content, never a mix: the bytes go to a temporary file in the same folder,
// which is flushed to the disk and renamed over the target, and then the folder is flushed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AtomicFile {
 public:
  static constexpr std::string_view kTemporaryMark = ".tmp-";

  // How the new file is made: the mark between its name and the temporary file's six
  // letters, and the mode and owner it gets (mode 0600 and this user when not given).
  struct Options {
    std::string_view temporaryMark = kTemporaryMark;
    std::optional<mode_t> mode;
    std::optional<std::pair<uid_t, gid_t>> owner;
  };

  // Returns nothing on success, else a message naming the file and the reason; on failure
  // the previous file is untouched and no temporary file is left behind.
  static std::optional<std::string> Replace(const std::filesystem::path& path,
                                            std::string_view bytes);
  static std::optional<std::string> Replace(const std::filesystem::path& path,
                                            std::string_view bytes, const Options& options);
  // Writes all of `bytes` to `fd`, as far as the descriptor takes them; false with errno set.
  static bool WriteAll(int fd, std::string_view bytes);

  // Removes the temporary files that a save cut short by a crash left in `directory`
  // (NAME.tmp-XXXXXX, regular files only). Only while no save can be running there, as when
  // the folder is locked for this process. Returns what was removed.
  static std::vector<std::filesystem::path> RemoveLeftovers(const std::filesystem::path& directory);
  static bool IsTemporaryName(const std::string& name);
};
