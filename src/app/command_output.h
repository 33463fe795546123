// CommandOutput: the FILE that `export` or `backup` writes, resolved as OutputFile does it
// and refused when writing it would write in the data directory the command reads: the
// store, its journals, the position file, the lock, any other file there, or one of them
// under another name. The refusal comes before the store is read, so it changes nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/output_file.h"

class CommandOutput {
 public:
  // Nothing with *error (one line naming the file and the reason) when FILE cannot be used.
  static std::optional<OutputFile> Resolve(const std::string& file,
                                           const std::filesystem::path& dataDirectory,
                                           const std::string& command, std::string* error);
};
