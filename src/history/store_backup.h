// StoreBackup: a consistent copy of a data directory's store, made with SQLite's online
// backup interface from a read-only snapshot, so it works while the app writes to the store
// and never changes it. The copy is written beside its target and renamed over it only once
// it is whole and checked, so a failed backup leaves any earlier file at the target as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class StoreBackup {
 public:
  // Nothing on success, else the reason.
  static std::optional<std::string> Write(const std::filesystem::path& store,
                                          const std::filesystem::path& copy);
};
