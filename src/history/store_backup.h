// StoreBackup: a consistent copy of a data directory's store, taken from a read-only snapshot
// (so it works while the app writes to the store, and never changes it) as the bytes of one
// store file with no journal. The copy is checked to open as a whole store before a byte of
// it is written; it then goes where the user asked (OutputFile), replacing a file only once
// it is whole, so a failed backup leaves any earlier file at the target as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/output_file.h"

class StoreBackup {
 public:
  // Nothing on success, else the reason. A new file gets mode 0600, as the store has.
  static std::optional<std::string> Write(const std::filesystem::path& store,
                                          const OutputFile& copy, const std::string& copyName);
};
