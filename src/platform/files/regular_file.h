// Reads a whole file the app was given or keeps, only when it is a regular file of a sane
// size. The file is opened without blocking and checked before a byte is read, so a FIFO, a
// device or a folder in its place gets a clear error instead of a start that never ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class RegularFile {
 public:
  enum class Status { Read, Missing, Failed };

  struct Contents {
    Status status = Status::Failed;
    std::string bytes;
    std::string
        why;  // for Failed: the reason, to end a message ("not reading it: it is a FIFO, ...")
  };

  static Contents Read(const std::filesystem::path& path, std::size_t maxBytes);
};
