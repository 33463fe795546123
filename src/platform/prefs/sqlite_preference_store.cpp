// Opening the store's file: what a file must be before SQLite opens it, the checks it passes,
// and what becomes of one that fails them (moved aside, and the store starts anew).
#include "platform/prefs/sqlite_preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/files/posix_error.h"
#include "platform/log/log.h"
#include "platform/prefs/clean_close_mark.h"
#include "platform/prefs/corrupt_file_mover.h"
#include "platform/prefs/sqlite_store_check.h"

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Whether a failure while opening and checking the file means the file itself is bad. Only
// a passing or outside problem (busy, locked, unreadable, read-only, out of space or memory)
// is not; any other error on these fixed statements comes from the file's content, such as
// a header that claims an unsupported schema format.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
      return false;
    default:
      return true;
  }
}

// Why SQLite must not open `path`: a FIFO would block the start for good, and a folder or a
// device is no database. Nothing when it is a regular file or missing (or cannot be looked
// at, which SQLite then reports).
std::optional<std::string> NotRegular(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return path.string() + " is not a regular file";
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& file, const StoreSchema& schema, const char* vfs) {
  OpenFailure failure;
  if (auto store = TryOpen(file, schema, vfs, &failure)) {
    return store;
  }
  if (failure.noSpace) {
    return OpenWaitingForSpace(file, schema, vfs, failure.reason);
  }
  if (!failure.damaged) {
    Log::Error("cannot open the preference store " + file.string() + ": " + failure.reason);
    return nullptr;
  }
  if (!MoveAside(file, failure.reason)) {
    return nullptr;
  }
  OpenFailure retry;
  if (auto store = TryOpen(file, schema, vfs, &retry)) {
    return store;
  }
  if (retry.noSpace) {
    return OpenWaitingForSpace(file, schema, vfs, retry.reason);
  }
  Log::Error("cannot create a new preference store " + file.string() + ": " + retry.reason);
  return nullptr;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenChecked(
    const std::filesystem::path& file, const StoreSchema& schema, std::string* error) {
  OpenFailure failure;
  auto store = TryOpen(file, schema, nullptr, &failure);
  if (!store) {
    *error = failure.reason;
  }
  return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Blank(
    const std::filesystem::path& file, const StoreSchema& schema, const char* vfs) {
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
  store->file_ = file;
  store->schema_ = schema;
  store->vfs_ = vfs != nullptr ? vfs : "";
  store->seriesTextsRead_.assign(schema.SeriesRead().size(), 0);
  store->seriesWrittenFrom_.assign(schema.SeriesRead().size(),
                                   std::numeric_limits<std::size_t>::max());
  return store;
}

bool SqlitePreferenceStore::MoveAside(const std::filesystem::path& file,
                                      const std::string& reason) {
  std::string moveError;
  auto movedTo = CorruptFileMover::MoveAside(file, &moveError);
  if (!movedTo) {
    Log::Error("the preference store " + file.string() + " is damaged (" + reason +
               ") and could not be moved aside: " + moveError);
    return false;
  }
  Log::Error("the preference store " + file.string() + " could not be read (" + reason +
             "); it was moved to " + movedTo->string() + " and the app starts with empty settings");
  return true;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::TryOpen(
    const std::filesystem::path& file, const StoreSchema& schema, const char* vfs,
    OpenFailure* failure) {
  std::unique_ptr<SqlitePreferenceStore> store = Blank(file, schema, vfs);
  // Taken before anything is written: from here on a crash leaves no mark to trust.
  store->leftClean_ = CleanCloseMark::Take(file);
  if (!store->Connect(true, failure) || !store->Check(failure) || !store->SetUp(failure) ||
      !store->LoadAll(failure)) {
    return nullptr;
  }
  store->seriesTextsKept_ = store->leftClean_;
  store->dataVersion_ = store->DataVersion();
  return store;
}

bool SqlitePreferenceStore::Connect(bool create, OpenFailure* failure) {
  if (auto problem = NotRegular(file_)) {
    failure->reason = *problem;
    failure->damaged = true;
    return false;
  }
  // A journal or index that is no regular file holds nothing of the diary: it alone goes.
  for (const char* suffix : kCompanions) {
    const std::filesystem::path companion = file_.string() + suffix;
    if (auto problem = NotRegular(companion)) {
      std::string moveError;
      auto movedTo = CorruptFileMover::MoveAside(companion, &moveError);
      if (!movedTo) {
        failure->reason = *problem + " and cannot be moved aside: " + moveError;
        return false;
      }
      Log::Error(*problem + "; it was moved to " + movedTo->string());
    }
  }
  // SQLite gives its journal and index the mode of the database, so making the file here
  // keeps all three private.
  if (create) {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
    } else if (errno != EEXIST) {
      failure->reason = "creating the file: " + PosixError::Describe(errno);
      failure->noSpace = errno == ENOSPC || errno == EDQUOT;
      return false;
    }
  }
  sqlite3* raw = nullptr;
  // One thread uses the connection (the engine's), so SQLite need not lock it at every call.
  const int code = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                   vfs_.empty() ? nullptr : vfs_.c_str());
  db_.reset(raw);
  if (code != SQLITE_OK) {
    return Fail(failure, "opening", code);
  }
  sqlite3_extended_result_codes(raw, 1);
  // Until the file has passed the checks, closing must not fold in or delete the journal:
  // a damaged store is moved aside exactly as it was found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return true;
}

void SqlitePreferenceStore::FinalizeStatements() {
  for (SqliteStatement* statement :
       {&begin_, &commit_, &rollback_, &upsert_, &upsertMany_, &delete_, &selectOne_}) {
    *statement = SqliteStatement();
  }
}

void SqlitePreferenceStore::Disconnect() {
  // Without the file no key is read on demand: the unread texts join the cache.
  TakeUnread();
  FinalizeStatements();
  db_.reset();
}

bool SqlitePreferenceStore::Fail(OpenFailure* failure, const std::string& step, int code) {
  const char* message = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
  failure->reason = step + ": " + message;
  failure->damaged = IsDamage(code);
  failure->noSpace = IsNoSpace(code);
  return false;
}

bool SqlitePreferenceStore::Check(OpenFailure* failure) {
  checkedInFull_ = !leftClean_;
  auto finding = SqliteStoreCheck::All(db_.get(), schema_, checkedInFull_);
  if (!finding) {
    return true;
  }
  failure->reason = finding->reason;
  failure->damaged = finding->code == SQLITE_OK || IsDamage(finding->code);
  failure->noSpace = finding->code != SQLITE_OK && IsNoSpace(finding->code);
  return false;
}

bool SqlitePreferenceStore::SetUp(OpenFailure* failure) {
  sqlite3* db = db_.get();
  int code;
  if (!inMemory_) {
    // Finalised at once: a statement left open would hold the later writes in its transaction.
    SqliteStatement journal;
    if (!journal.Prepare(db, "PRAGMA journal_mode=WAL", &code) ||
        (code = journal.Step()) != SQLITE_ROW) {
      return Fail(failure, "setting the journal mode", code);
    }
    if (journal.ColumnText(0) != "wal") {
      failure->reason = "the file system does not allow the WAL journal";
      return false;
    }
    if ((code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
      return Fail(failure, "setting the sync mode", code);
    }
  }
  if ((code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return Fail(failure, "creating the table", code);
  }
  for (const StoreSchema::CreatedTable& table : schema_.CreatedTables()) {
    // The checks have passed: a table of this name is the declared one.
    const std::string create = "CREATE TABLE IF NOT EXISTS" + table.sql.substr(12);
    if ((code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return Fail(failure, "creating the table " + table.name, code);
    }
  }
  if (!begin_.Prepare(db, "BEGIN IMMEDIATE", &code) || !commit_.Prepare(db, "COMMIT", &code) ||
      !rollback_.Prepare(db, "ROLLBACK", &code) || !upsert_.Prepare(db, kUpsert, &code) ||
      !delete_.Prepare(db, kDelete, &code)) {
    return Fail(failure, "preparing the statements", code);
  }
  if (!ProbeWrite(failure)) {
    return false;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}
