#include "platform/prefs/sqlite_preference_store.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/log/log.h"
#include "platform/prefs/corrupt_file_mover.h"

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
constexpr const char* kTableShape =
    "SELECT type, ncol, wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'";
constexpr const char* kColumns =
    "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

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

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int length = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// A NaN cannot be stored as REAL (SQLite turns it into NULL), so it goes as its 4 raw bytes.
// Returns false for a value of a kind this store never writes.
bool DecodeValue(sqlite3_stmt* statement, int column, PrefValue* out) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;
      }
      out->emplace<int>(static_cast<int>(value));
      return true;
    }
    case SQLITE_FLOAT:
      out->emplace<float>(static_cast<float>(sqlite3_column_double(statement, column)));
      return true;
    case SQLITE_TEXT:
      out->emplace<std::string>(ColumnText(statement, column));
      return true;
    case SQLITE_BLOB: {
      std::uint32_t bits;
      if (sqlite3_column_bytes(statement, column) != sizeof bits) {
        return false;
      }
      std::memcpy(&bits, sqlite3_column_blob(statement, column), sizeof bits);
      out->emplace<float>(std::bit_cast<float>(bits));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& file) {
  OpenFailure failure;
  if (auto store = TryOpen(file, &failure)) {
    return store;
  }
  if (!failure.damaged) {
    Log::Error("cannot open the preference store " + file.string() + ": " + failure.reason);
    return nullptr;
  }
  std::string moveError;
  auto movedTo = CorruptFileMover::MoveAside(file, &moveError);
  if (!movedTo) {
    Log::Error("the preference store " + file.string() + " is damaged (" + failure.reason +
               ") and could not be moved aside: " + moveError);
    return nullptr;
  }
  Log::Error("the preference store " + file.string() + " could not be read (" + failure.reason +
             "); it was moved to " + movedTo->string() + " and the app starts with empty settings");
  OpenFailure retry;
  if (auto store = TryOpen(file, &retry)) {
    return store;
  }
  Log::Error("cannot create a new preference store " + file.string() + ": " + retry.reason);
  return nullptr;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::TryOpen(
    const std::filesystem::path& file, OpenFailure* failure) {
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
  store->file_ = file;
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  store->db_.reset(raw);
  if (code != SQLITE_OK) {
    store->Fail(failure, "opening", code);
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  if (!store->Prepare(failure) || !store->LoadAll(failure)) {
    return nullptr;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return store;
}

bool SqlitePreferenceStore::Fail(OpenFailure* failure, const std::string& step, int code) {
  const char* message = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
  failure->reason = step + ": " + message;
  failure->damaged = IsDamage(code);
  return false;
}

bool SqlitePreferenceStore::Prepare(OpenFailure* failure) {
  sqlite3* db = db_.get();
  // Until the file has passed the checks, closing must not fold in or delete the journal:
  // a damaged store is moved aside exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!CheckIntegrity(failure) || !CheckTableShape(failure)) {
    return false;
  }
  int code;
  {
    // Finalised at once: a statement left open would hold the later writes in its transaction.
    SqliteStatement journal;
    if (!journal.Prepare(db, "PRAGMA journal_mode=WAL", &code) ||
        (code = journal.Step()) != SQLITE_ROW) {
      return Fail(failure, "setting the journal mode", code);
    }
    if (ColumnText(journal.Get(), 0) != "wal") {
      failure->reason = "the file system does not allow the WAL journal";
      return false;
    }
  }
  if ((code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
      SQLITE_OK) {
    return Fail(failure, "setting the sync mode", code);
  }
  if ((code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return Fail(failure, "creating the table", code);
  }
  if (!begin_.Prepare(db, "BEGIN IMMEDIATE", &code) || !commit_.Prepare(db, "COMMIT", &code) ||
      !rollback_.Prepare(db, "ROLLBACK", &code) || !upsert_.Prepare(db, kUpsert, &code) ||
      !delete_.Prepare(db, kDelete, &code)) {
    return Fail(failure, "preparing the statements", code);
  }
  // A file this SQLite can read but not write (its header asks for a newer writer) would lose
  // every change in silence; learn it now, while the file can still be moved aside. Only a
  // real change shows it: a WAL file takes the write lock before it refuses the write. A file
  // that the permissions keep read-only is no damage: the start stops with the reason.
  code = begin_.Step();
  begin_.Reset();
  if (code != SQLITE_DONE) {
    return Fail(failure, "starting a write", code);
  }
  code = sqlite3_exec(db, "CREATE TABLE prefs_write_probe(x)", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Fail(failure, "writing to the file", code);
    failure->damaged = (code & 0xff) == SQLITE_READONLY && ::access(file_.c_str(), W_OK) == 0 &&
                       ::access(file_.parent_path().c_str(), W_OK) == 0;
  }
  rollback_.Step();
  rollback_.Reset();
  if (code != SQLITE_OK) {
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::CheckIntegrity(OpenFailure* failure) {
  SqliteStatement check;
  int code;
  if (!check.Prepare(db_.get(), "PRAGMA quick_check", &code)) {
    return Fail(failure, "checking the file", code);
  }
  std::string verdict;
  int rows = 0;
  while ((code = check.Step()) == SQLITE_ROW) {
    if (rows++ == 0) {
      verdict = ColumnText(check.Get(), 0);
    }
  }
  if (code != SQLITE_DONE) {
    return Fail(failure, "checking the file", code);
  }
  if (rows != 1 || verdict != "ok") {
    failure->reason = "the integrity check failed: " + verdict;
    failure->damaged = true;
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::CheckTableShape(OpenFailure* failure) {
  SqliteStatement shape;
  int code;
  if (!shape.Prepare(db_.get(), kTableShape, &code)) {
    return Fail(failure, "checking the table", code);
  }
  code = shape.Step();
  if (code == SQLITE_DONE) {
    return true;  // a new file; the table is created next
  }
  bool shapeOk = code == SQLITE_ROW && ColumnText(shape.Get(), 0) == "table" &&
                 sqlite3_column_int(shape.Get(), 1) == 2 &&
                 sqlite3_column_int(shape.Get(), 2) == 1 && sqlite3_column_int(shape.Get(), 3) == 1;
  SqliteStatement columns;
  if (!columns.Prepare(db_.get(), kColumns, &code)) {
    return Fail(failure, "checking the columns", code);
  }
  const char* expected[][3] = {{"key", "TEXT", "1"}, {"value", "ANY", "0"}};
  for (const auto& column : expected) {
    shapeOk =
        shapeOk && columns.Step() == SQLITE_ROW && ColumnText(columns.Get(), 0) == column[0] &&
        ColumnText(columns.Get(), 1) == column[1] && ColumnText(columns.Get(), 2) == column[2];
  }
  if (!shapeOk) {
    failure->reason = "the prefs table has the wrong shape";
    failure->damaged = true;
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::LoadAll(OpenFailure* failure) {
  SqliteStatement select;
  int code;
  if (!select.Prepare(db_.get(), kSelectAll, &code)) {
    return Fail(failure, "reading the keys", code);
  }
  while ((code = select.Step()) == SQLITE_ROW) {
    std::string key = ColumnText(select.Get(), 0);
    if (PrefValue value; DecodeValue(select.Get(), 1, &value)) {
      cache_.Load(std::move(key), std::move(value));
    } else {
      // Left on disk as it is; a later write of the key replaces it.
      Log::Error("the preference store " + file_.string() + " has a value of an unknown kind for " +
                 "the key \"" + key + "\"; the key reads as missing");
    }
  }
  if (code != SQLITE_DONE) {
    return Fail(failure, "reading the keys", code);
  }
  return true;
}

bool SqlitePreferenceStore::WriteChange(const std::string& key, const PrefValue* value) {
  SqliteStatement& statement = value != nullptr ? upsert_ : delete_;
  sqlite3_stmt* raw = statement.Get();
  sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value != nullptr) {
    if (const int* number = std::get_if<int>(value)) {
      sqlite3_bind_int(raw, 2, *number);
    } else if (const float* real = std::get_if<float>(value)) {
      if (std::isnan(*real)) {
        const auto bits = std::bit_cast<std::uint32_t>(*real);
        sqlite3_bind_blob(raw, 2, &bits, sizeof bits, SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_double(raw, 2, static_cast<double>(*real));
      }
    } else {
      const auto& text = std::get<std::string>(*value);
      sqlite3_bind_text(raw, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  return StepOnce(statement);
}

bool SqlitePreferenceStore::StepOnce(SqliteStatement& statement) {
  const int code = statement.Step();
  if (code != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_.get());
  }
  statement.Reset();
  return code == SQLITE_DONE;
}

bool SqlitePreferenceStore::Commit() {
  if (cache_.PendingChanges() == 0) {
    return true;
  }
  const bool written = StepOnce(begin_) &&
                       cache_.ForEachChange([this](const std::string& key, const PrefValue* value) {
                         return WriteChange(key, value);
                       }) &&
                       StepOnce(commit_);
  if (!written) {
    Log::Error("cannot save the settings to " + file_.string() + ": " + lastError_ +
               "; the changes are kept for the next save");
    if (sqlite3_get_autocommit(db_.get()) == 0) {
      rollback_.Step();
      rollback_.Reset();
    }
    return false;
  }
  cache_.MarkClean();
  ++transactionsWritten_;
  return true;
}
