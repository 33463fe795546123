#include "history/store_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "history/store_snapshot.h"

namespace {

std::optional<std::string> SyncPath(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
    }
    return "cannot flush " + path.string() + " to the disk: " + reason;
  }
  ::close(fd);
  return std::nullopt;
}

// Copies every page of `source` into a new database file at `target`.
std::optional<std::string> CopyPages(sqlite3* source, const std::filesystem::path& target) {
  sqlite3* copy = nullptr;
  if (sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string reason = copy ? sqlite3_errmsg(copy) : "out of memory";
    sqlite3_close(copy);
    return reason;
  }
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
  if (!backup) {
    std::string reason = sqlite3_errmsg(copy);
    sqlite3_close(copy);
    return reason;
  }
  const int stepped = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  std::optional<std::string> failure;
  if (stepped != SQLITE_DONE) {
    failure = sqlite3_errstr(stepped);
  }
  sqlite3_close(copy);
  return failure;
}

}  // namespace

std::optional<std::string> StoreBackup::Write(const std::filesystem::path& store,
                                              const std::filesystem::path& copy) {
  std::string error;
  auto snapshot = StoreSnapshot::Open(store, &error);
  if (!snapshot) {
    return error;
  }
  std::error_code code;
  if (std::filesystem::is_directory(copy, code)) {
    return copy.string() + " is a folder";
  }
  const std::filesystem::path folder =
      copy.has_parent_path() ? copy.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / (copy.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    return "cannot write in " + folder.string() + ": " + std::strerror(errno);
  }
  ::close(fd);
  const std::filesystem::path temporary = name.data();
  // Reading the copy (a WAL file) leaves SQLite's empty companions beside it.
  auto tidy = [&] {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      std::filesystem::remove(temporary.string() + suffix, code);
    }
  };
  auto give_up = [&](const std::string& reason) {
    std::filesystem::remove(temporary, code);
    tidy();
    return "cannot write the backup " + copy.string() + ": " + reason;
  };
  if (auto failure = CopyPages(snapshot->Database(), temporary)) {
    return give_up(*failure);
  }
  // The copy must itself open as a whole store before it replaces anything.
  const bool whole = StoreSnapshot::Open(temporary, &error) != nullptr;
  tidy();
  if (!whole) {
    return give_up(error);
  }
  if (auto failure = SyncPath(temporary, O_RDONLY)) {
    return give_up(*failure);
  }
  if (::rename(temporary.c_str(), copy.c_str()) != 0) {
    return give_up(std::strerror(errno));
  }
  if (auto failure = SyncPath(folder, O_RDONLY | O_DIRECTORY)) {
    return failure;
  }
  return std::nullopt;
}
