/*
 * Reads the backup and its journal into memory, writes both to a scratch file beside the store,
 * and lets SQLite and the store's own checks judge that scratch file. Up to that point the files
 * of the store in use are untouched. Then come the steps whose order matters: the scratch file is
 * flushed, the old store and its companions are moved aside, the scratch file is renamed into
 * place, and the directory is flushed. Scratch removes its files on the early returns.
 */
#include "history/store_restore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/posix_error.h"
#include "platform/files/regular_file.h"
#include "platform/prefs/corrupt_file_mover.h"
#include "platform/prefs/sqlite_preference_store.h"
#include "platform/prefs/sqlite_store_check.h"

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return path.string() + suffix;
}

// Looks at the name itself with lstat, so a link whose target is gone still counts as existing.
bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> Sync(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    // errno is read before close, which could overwrite it.
    const std::string reason = PosixError::Describe(errno);
    if (fd >= 0) {
      ::close(fd);
    }
    return "cannot flush " + path.string() + " to the disk: " + reason;
  }
  ::close(fd);
  return std::nullopt;
}

// The SQLite header's file format numbers (bytes 18 and 19): above 2 only a newer SQLite
// than this app's can write or read the file.
std::optional<std::string> NewerFormat(const std::string& bytes) {
  // The length is given because the magic includes its closing zero byte, which a plain literal
  // would drop.
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (bytes.size() < 100 || bytes.compare(0, kMagic.size(), kMagic) != 0) {
    return std::nullopt;
  }
  const auto write = static_cast<unsigned char>(bytes[18]);
  const auto read = static_cast<unsigned char>(bytes[19]);
  // Write 2 and read 2, the numbers of WAL mode, pass; a 3 in either place refuses the file.
  if (write > 2 || read > 2) {
    return "it was written by a newer version (file format " + std::to_string(write) + ")";
  }
  return std::nullopt;
}

// Whether the file has the store's own table; nothing when that cannot be told (a damaged
// file), which the store's checks then name.
std::optional<bool> HasStoreTable(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::optional<bool> found;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    // The count gives one row even without the table, so 0 means false, while a failed prepare or
    // step leaves nothing.
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                           "name = 'prefs'",
                           -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      found = sqlite3_column_int(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return found;
}

// A file of the data directory made for this restore, removed unless it is kept.
class Scratch {
 public:
  explicit Scratch(std::filesystem::path path) : path_(std::move(path)) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    if (keep_) {
      return;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      ::unlink(WithSuffix(path_, suffix).c_str());
    }
  }
  const std::filesystem::path& Path() const { return path_; }
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

// Puts a store moved aside back at its place, with its companions.
void MoveBack(const std::filesystem::path& aside, const std::filesystem::path& store) {
  ::rename(aside.c_str(), store.c_str());
  for (const char* suffix : kCompanions) {
    if (Exists(WithSuffix(aside, suffix))) {
      ::rename(WithSuffix(aside, suffix).c_str(), WithSuffix(store, suffix).c_str());
    }
  }
}

}  // namespace

StoreRestore::Outcome StoreRestore::Put(const std::filesystem::path& backup,
                                        const std::filesystem::path& store,
                                        const StoreSchema& schema) {
  Outcome outcome;
  // Returns a copy of the outcome as it stands, so a path that has moved the store back clears
  // aside first.
  auto refuse = [&](const std::string& why) {
    outcome.error = "cannot restore " + backup.string() + ": " + why;
    return outcome;
  };
  RegularFile::Contents bytes = RegularFile::Read(backup, kMaxBytes);
  if (bytes.status == RegularFile::Status::Missing) {
    return refuse("there is no such file");
  }
  if (bytes.status != RegularFile::Status::Read) {
    return refuse(bytes.why);
  }
  if (bytes.bytes.empty()) {
    return refuse("the file is empty");
  }
  if (auto newer = NewerFormat(bytes.bytes)) {
    return refuse(*newer);
  }
  // A copy taken of a live store keeps its latest changes in its journal: they come along.
  RegularFile::Contents journal = RegularFile::Read(WithSuffix(backup, "-wal"), kMaxBytes);
  // A missing journal is no failure: the backup is then taken as the one file.
  if (journal.status == RegularFile::Status::Failed) {
    return refuse("its journal " + WithSuffix(backup, "-wal").string() + ": " + journal.why);
  }

  // mkostemp writes the chosen name into its argument, so it needs a writable buffer with a
  // closing zero. The file sits beside the store because a rename cannot cross filesystems.
  std::string pattern = store.string() + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    return refuse("cannot write in " + store.parent_path().string() + ": " +
                  PosixError::Describe(errno));
  }
  Scratch copy(name.data());
  const bool written = AtomicFile::WriteAll(fd, bytes.bytes);
  const int writeError = errno;
  ::close(fd);
  if (!written) {
    return refuse("cannot copy it to " + copy.Path().string() + ": " +
                  PosixError::Describe(writeError));
  }
  if (journal.status == RegularFile::Status::Read && !journal.bytes.empty()) {
    // SQLite finds a journal by its name, so it must carry the copy's name; O_EXCL refuses a file
    // already there.
    const int wal = ::open(WithSuffix(copy.Path(), "-wal").c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool walWritten = wal >= 0 && AtomicFile::WriteAll(wal, journal.bytes);
    const int walError = errno;
    if (wal >= 0) {
      ::close(wal);
    }
    if (!walWritten) {
      return refuse("cannot copy its journal: " + PosixError::Describe(walError));
    }
  }
  // An empty optional does not equal false, so a file that could not be read goes on to the checks
  // below, which give the reason.
  if (HasStoreTable(copy.Path()) == false) {
    return refuse("it is not a diary store (it has no prefs table)");
  }
  {
    // The start's own checks, on the copy; closing folds its journal into it.
    std::string why;
    if (!SqlitePreferenceStore::OpenChecked(copy.Path(), schema, &why)) {
      return refuse("it is not a store this app can open: " + why);
    }
  }
  // Only the main file is renamed into place, so changes still in a journal would be lost.
  if (Exists(WithSuffix(copy.Path(), "-wal"))) {
    return refuse("its journal could not be folded into the copy");
  }
  // The contents reach the disk before the name does, so a crash cannot leave the store's name on
  // a half-written file.
  if (auto failure = Sync(copy.Path(), O_RDONLY)) {
    return refuse(*failure);
  }
  if (Exists(store)) {
    std::string why;
    outcome.aside = CorruptFileMover::MoveAsideAs(store, kAsideLabel, &why);
    if (!outcome.aside) {
      return refuse("the store in use cannot be moved aside: " + why);
    }
  }
  // A journal without its store would be replayed into the copy: it goes aside too.
  for (const char* suffix : kCompanions) {
    std::string why;
    if (Exists(WithSuffix(store, suffix)) &&
        !CorruptFileMover::MoveAsideAs(WithSuffix(store, suffix), kAsideLabel, &why)) {
      if (outcome.aside) {
        MoveBack(*outcome.aside, store);
        outcome.aside.reset();
      }
      return refuse("a journal of the store in use cannot be moved aside: " + why);
    }
  }
  // RENAME_NOREPLACE fails instead of overwriting if something has appeared at the store's path
  // since the move.
  if (::renameat2(AT_FDCWD, copy.Path().c_str(), AT_FDCWD, store.c_str(), RENAME_NOREPLACE) != 0) {
    const int renameError = errno;
    if (outcome.aside) {
      MoveBack(*outcome.aside, store);
      outcome.aside.reset();
    }
    return refuse("cannot put the copy in place: " + PosixError::Describe(renameError));
  }
  copy.Keep();
  // A rename lasts through a crash only once the directory holding the name is flushed.
  if (auto failure = Sync(store.parent_path(), O_RDONLY | O_DIRECTORY)) {
    outcome.error = failure;
  }
  return outcome;
}
