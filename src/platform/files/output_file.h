// OutputFile: a file that a command writes for the user (an export, a backup), taken the way
// the user meant it. A FIFO, a character device or a descriptor path (/dev/fd/N,
// /dev/stdout, a shell's >(...)) is written through as a stream, with no temporary file and
// no rename. A symlink is followed, and the file it leads to is replaced whole: the bytes go
// to a temporary file beside it, which is flushed and renamed over it, so a failure or a
// crash leaves the old file. An existing file keeps its mode; a new one gets the mode asked
// for. A folder, a block device or a socket is refused.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OutputFile {
 public:
  // A new file's mode: 0600, for a copy of private data; or what the umask gives, for the
  // user's own document.
  enum class NewFileMode { Private, Document };

  // Where `file` leads, or nothing with *error naming the file and the reason.
  static std::optional<OutputFile> Resolve(const std::filesystem::path& file, std::string* error);

  // Why writing the file would write in `folder`: the file is the folder, lies in it or below
  // it, or is one of the folder's files under another name (a hard link, a link to it),
  // compared by device and inode. Nothing when it is elsewhere, or when `folder` is missing.
  std::optional<std::string> InsideOf(const std::filesystem::path& folder) const;

  bool IsStream() const { return kind_ != Kind::Replace; }
  // Writes the whole of `bytes`; nothing on success, else a message naming the file.
  std::optional<std::string> Write(std::string_view bytes, NewFileMode mode) const;

  // The temporary file's name is the target's name, this mark and six letters; it never
  // matches what a starting app removes from its data directory as its own leftovers.
  static constexpr std::string_view kPartialMark = ".partial-";

 private:
  enum class Kind { Replace, Stream, Descriptor };
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };

  OutputFile() = default;
  std::optional<std::string> Replace(std::string_view bytes, NewFileMode mode) const;
  std::optional<std::string> Stream(std::string_view bytes) const;
  std::string Failure(const std::string& step, int error) const;

  std::filesystem::path given_;   // as the user wrote it, for messages
  std::filesystem::path target_;  // the file itself, every link followed
  Kind kind_ = Kind::Replace;
  int descriptor_ = -1;  // for a descriptor path: the descriptor it names
  std::optional<Identity> existing_;
  mode_t existingMode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  std::vector<Identity> folders_;  // the folder the file is in, and every folder above it
};
