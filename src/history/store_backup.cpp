/*
 * Turns a snapshot of the store into an in-memory image, opens that image through the snapshot
 * code's own checks, and only then hands the bytes to the output file.
 */
#include "history/store_backup.h"

#include <string_view>

#include "history/store_snapshot.h"

std::optional<std::string> StoreBackup::Write(const std::filesystem::path& store,
                                              const OutputFile& copy, const std::string& copyName) {
  std::string error;
  StoreSnapshot::Image image;
  {
    // The block ends the snapshot's read transaction before the copy is checked and written; the
    // image owns its bytes and outlives it.
    auto snapshot = StoreSnapshot::Open(store, &error);
    if (!snapshot) {
      return error;
    }
    image = snapshot->Serialize(&error);
  }
  auto give_up = [&](const std::string& reason) {
    return "cannot write the backup " + copyName + ": " + reason;
  };
  if (!image.bytes) {
    return give_up(error);
  }
  // The copy must itself open as a whole store before it goes anywhere.
  if (!StoreSnapshot::OpenImage(image.View(), "copy", &error)) {
    return give_up(error);
  }
  const std::string_view bytes(reinterpret_cast<const char*>(image.bytes.get()), image.size);
  if (auto failure = copy.Write(bytes, OutputFile::NewFileMode::Private)) {
    return failure;
  }
  return std::nullopt;
}
