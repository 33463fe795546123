// StoreRestore: puts a backup back as a data directory's store. The backup is copied beside
// the store and opened there through the same checks as the app's start; only a copy that
// passes them replaces the store, by a rename, after the store in use (with its journal) has
// been moved aside. On any failure the store in use is as it was and nothing is left behind.
// The caller holds the data directory's lock, so no app writes the store meanwhile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/prefs/store_schema.h"

class StoreRestore {
 public:
  // The largest backup taken.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
  static constexpr const char* kAsideLabel = "before-restore";

  struct Outcome {
    std::optional<std::string> error;            // nothing on success
    std::optional<std::filesystem::path> aside;  // where the replaced store went, if there was one
  };

  static Outcome Put(const std::filesystem::path& backup, const std::filesystem::path& store,
                     const StoreSchema& schema);
};
