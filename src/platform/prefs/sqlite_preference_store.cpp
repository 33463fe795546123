#include "platform/prefs/sqlite_preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/files/posix_error.h"
#include "platform/log/log.h"
#include "platform/prefs/corrupt_file_mover.h"
#include "platform/prefs/sqlite_store_check.h"
#include "platform/prefs/stored_value.h"

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kSelectOne = "SELECT value FROM prefs WHERE key = ?1";
// The keys of a series: those from its stem up to the stem's next string, in key order, which
// the table's primary key gives at no cost.
constexpr const char* kSelectSeries =
    "SELECT key, value FROM prefs WHERE key >= ?1 AND key < ?2 ORDER BY key";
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

// The first string after every string that starts with `stem`.
std::string PastSeries(std::string_view stem) {
  std::string end(stem);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) {
    end.pop_back();
  }
  if (!end.empty()) {
    end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  }
  return end;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int length = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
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

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // Only after a failed commit: a store dropped without committing meant to drop its changes.
  if (const std::size_t lost = cache_.PendingChanges(); lost > 0 && !lastError_.empty()) {
    Log::Error(std::to_string(lost) + (lost == 1 ? " change was" : " changes were") +
               " not saved to " + file_.string() + ": " + lastError_);
  }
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
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
  store->file_ = file;
  store->schema_ = schema;
  store->vfs_ = vfs != nullptr ? vfs : "";
  if (!store->Connect(true, failure) || !store->Check(failure) || !store->SetUp(failure) ||
      !store->LoadAll(failure)) {
    return nullptr;
  }
  return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenImage(std::string_view bytes,
                                                                        const StoreSchema& schema) {
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
  store->file_ = "(in memory)";
  store->schema_ = schema;
  store->inMemory_ = true;
  OpenFailure failure;
  if (store->ConnectImage(bytes, &failure) && store->Check(&failure) && store->SetUp(&failure) &&
      store->LoadAll(&failure)) {
    return store;
  }
  Log::Error("the preference store image could not be read (" + failure.reason +
             "); the store starts empty");
  store->cache_ = PreferenceCache();
  OpenFailure fresh;
  if (store->ConnectImage({}, &fresh) && store->SetUp(&fresh)) {
    return store;
  }
  Log::Error("cannot create an empty preference store in memory: " + fresh.reason);
  return nullptr;
}

// With no space, SQLite cannot even make the shared-memory index a WAL database is read
// through. In exclusive locking mode it keeps that index in the heap instead, so the file
// can be checked and read without a byte written; then the connection goes, and the first
// commit that finds space opens it again the usual way.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenWaitingForSpace(
    const std::filesystem::path& file, const StoreSchema& schema, const char* vfs,
    const std::string& reason) {
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
  store->file_ = file;
  store->schema_ = schema;
  store->vfs_ = vfs != nullptr ? vfs : "";
  store->waitingForSpace_ = true;
  OpenFailure failure;
  std::error_code missing;
  if (std::filesystem::file_size(file, missing) > 0 && !missing) {
    const bool read =
        store->Connect(false, &failure) &&
        sqlite3_exec(store->db_.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr,
                     nullptr) == SQLITE_OK &&
        store->Check(&failure) &&
        (!SqliteStoreCheck::HasPrefsTable(store->db_.get()) || store->LoadAll(&failure, true));
    store->Disconnect();
    if (!read) {
      if (!failure.damaged) {
        Log::Error("cannot open the preference store " + file.string() + ": " + reason +
                   "; reading it without writing failed too: " + failure.reason);
        return nullptr;
      }
      store->cache_ = PreferenceCache();
      if (!MoveAside(file, failure.reason)) {
        return nullptr;
      }
    }
  }
  Log::Error("there is no space left on the disk for the preference store " + file.string() + " (" +
             reason + "); the diary is shown as stored, and changes are saved once " +
             "there is space again");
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

bool SqlitePreferenceStore::ConnectImage(std::string_view bytes, OpenFailure* failure) {
  Disconnect();
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (code != SQLITE_OK) {
    return Fail(failure, "opening", code);
  }
  sqlite3_extended_result_codes(raw, 1);
  if (bytes.empty()) {
    return true;
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy == nullptr) {
    return Fail(failure, "copying the image", SQLITE_NOMEM);
  }
  std::memcpy(copy, bytes.data(), bytes.size());
  // A file in WAL mode whose journal is gone reads like one in rollback mode; memory has no
  // WAL, so the header says so.
  if (bytes.size() > 19 && copy[18] == 2 && copy[19] == 2) {
    copy[18] = copy[19] = 1;
  }
  const int loaded =
      sqlite3_deserialize(raw, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                          static_cast<sqlite3_int64>(bytes.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (loaded != SQLITE_OK) {
    return Fail(failure, "reading the image", loaded);
  }
  return true;
}

void SqlitePreferenceStore::Disconnect() {
  for (SqliteStatement* statement :
       {&begin_, &commit_, &rollback_, &upsert_, &delete_, &selectOne_}) {
    *statement = SqliteStatement();
  }
  db_.reset();
}

bool SqlitePreferenceStore::IsNoSpace(int code) const {
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL) {
    return true;
  }
  if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && db_) {
    const int system = sqlite3_system_errno(db_.get());
    return system == ENOSPC || system == EDQUOT;
  }
  return false;
}

bool SqlitePreferenceStore::Fail(OpenFailure* failure, const std::string& step, int code) {
  const char* message = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
  failure->reason = step + ": " + message;
  failure->damaged = IsDamage(code);
  failure->noSpace = IsNoSpace(code);
  return false;
}

bool SqlitePreferenceStore::Check(OpenFailure* failure) {
  auto finding = SqliteStoreCheck::All(db_.get(), schema_);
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
    if (ColumnText(journal.Get(), 0) != "wal") {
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
    failure->damaged = (code & 0xff) == SQLITE_READONLY &&
                       (inMemory_ || (::access(file_.c_str(), W_OK) == 0 &&
                                      ::access(file_.parent_path().c_str(), W_OK) == 0));
  }
  rollback_.Step();
  rollback_.Reset();
  if (code != SQLITE_OK) {
    return false;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

bool SqlitePreferenceStore::LoadAll(OpenFailure* failure, bool everything) {
  const bool skipSeries = !everything && !schema_.KeySeries().empty();
  std::string sql = kSelectAll;
  for (std::size_t i = 0; skipSeries && i < schema_.KeySeries().size(); ++i) {
    sql += (i == 0 ? " WHERE " : " AND ") + std::string("NOT (key >= ?") +
           std::to_string(2 * i + 1) + " AND key < ?" + std::to_string(2 * i + 2) + ")";
  }
  SqliteStatement select;
  int code;
  if (!select.Prepare(db_.get(), sql.c_str(), &code)) {
    return Fail(failure, "reading the keys", code);
  }
  std::vector<std::string> bounds;
  for (std::size_t i = 0; skipSeries && i < schema_.KeySeries().size(); ++i) {
    bounds.push_back(schema_.KeySeries()[i]);
    bounds.push_back(PastSeries(schema_.KeySeries()[i]));
  }
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    sqlite3_bind_text(select.Get(), static_cast<int>(i + 1), bounds[i].data(),
                      static_cast<int>(bounds[i].size()), SQLITE_STATIC);
  }
  while ((code = select.Step()) == SQLITE_ROW) {
    std::string key = ColumnText(select.Get(), 0);
    if (PrefValue value; DecodeStoredValue(select.Get(), 1, &value)) {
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
  seriesOnDisk_ = skipSeries;
  return true;
}

bool SqlitePreferenceStore::IsSeries(std::string_view stem) const {
  for (const std::string& series : schema_.KeySeries()) {
    if (series == stem) {
      return true;
    }
  }
  return false;
}

bool SqlitePreferenceStore::ReadsOnDemand(std::string_view key) const {
  if (!seriesOnDisk_ || !db_) {
    return false;
  }
  for (const std::string& stem : schema_.KeySeries()) {
    if (key.starts_with(stem)) {
      return true;
    }
  }
  return false;
}

bool SqlitePreferenceStore::ReadKey(const std::string& key, std::optional<PrefValue>* value) const {
  int code = SQLITE_OK;
  if (!selectOne_.Get() && !selectOne_.Prepare(db_.get(), kSelectOne, &code)) {
    Log::Error("cannot read the key \"" + key + "\" from " + file_.string() + ": " +
               sqlite3_errmsg(db_.get()));
    return false;
  }
  sqlite3_stmt* raw = selectOne_.Get();
  sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  code = selectOne_.Step();
  bool read = code == SQLITE_ROW || code == SQLITE_DONE;
  if (code == SQLITE_ROW) {
    if (PrefValue found; DecodeStoredValue(raw, 0, &found)) {
      *value = std::move(found);
    } else {
      Log::Error("the preference store " + file_.string() + " has a value of an unknown kind for " +
                 "the key \"" + key + "\"; the key reads as missing");
    }
  } else if (!read) {
    Log::Error("cannot read the key \"" + key + "\" from " + file_.string() + ": " +
               sqlite3_errmsg(db_.get()));
  }
  selectOne_.Reset();
  return read;
}

std::vector<bool> SqlitePreferenceStore::ReadTexts(std::string_view stem, std::size_t count,
                                                   std::vector<std::string>& texts) const {
  if (!seriesOnDisk_ || !db_ || !IsSeries(stem)) {
    return CachedPreferenceStore::ReadTexts(stem, count, texts);
  }
  texts.assign(count, std::string());
  std::vector<bool> held(count, false);
  SqliteStatement select;
  int code;
  const std::string first(stem);
  const std::string past = PastSeries(stem);
  if (select.Prepare(db_.get(), kSelectSeries, &code)) {
    sqlite3_bind_text(select.Get(), 1, first.data(), static_cast<int>(first.size()), SQLITE_STATIC);
    sqlite3_bind_text(select.Get(), 2, past.data(), static_cast<int>(past.size()), SQLITE_STATIC);
    while ((code = select.Step()) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
      const std::string_view name(key ? key : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 0)));
      const std::optional<std::size_t> index = SeriesIndex(name, stem);
      if (index && *index < count && sqlite3_column_type(select.Get(), 1) == SQLITE_TEXT) {
        texts[*index] = ColumnText(select.Get(), 1);
        held[*index] = true;
      }
    }
  }
  if (code != SQLITE_DONE) {
    // Key by key instead, each read on its own; whatever cannot be read is said so.
    Log::Error("cannot read the keys " + first + "... from " + file_.string() +
               " at once: " + sqlite3_errmsg(db_.get()));
    return CachedPreferenceStore::ReadTexts(stem, count, texts);
  }
  OverlayCached(stem, texts, held);
  return held;
}

std::string SqlitePreferenceStore::Image() const {
  sqlite3_int64 size = 0;
  unsigned char* bytes = db_ ? sqlite3_serialize(db_.get(), "main", &size, 0) : nullptr;
  std::string image(reinterpret_cast<const char*>(bytes), bytes ? static_cast<size_t>(size) : 0);
  sqlite3_free(bytes);
  return image;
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
    lastCode_ = sqlite3_extended_errcode(db_.get());
  }
  statement.Reset();
  return code == SQLITE_DONE;
}

void SqlitePreferenceStore::Attach(StoreExtension* extension) {
  if (extension &&
      std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end()) {
    extensions_.push_back(extension);
  }
}

void SqlitePreferenceStore::Detach(StoreExtension* extension) {
  std::erase(extensions_, extension);
}

bool SqlitePreferenceStore::HasPendingWrites() const {
  return cache_.PendingChanges() != 0 ||
         std::any_of(extensions_.begin(), extensions_.end(),
                     [](const StoreExtension* extension) { return extension->HasPendingWrites(); });
}

bool SqlitePreferenceStore::WriteExtensions() {
  for (StoreExtension* extension : extensions_) {
    if (extension->HasPendingWrites() && !extension->WritePending(db_.get(), &lastError_)) {
      lastCode_ = sqlite3_extended_errcode(db_.get());
      return false;
    }
  }
  return true;
}

bool SqlitePreferenceStore::WritePending() {
  const bool written = StepOnce(begin_) &&
                       cache_.ForEachChange([this](const std::string& key, const PrefValue* value) {
                         return WriteChange(key, value);
                       }) &&
                       WriteExtensions() && StepOnce(commit_);
  if (!written && sqlite3_get_autocommit(db_.get()) == 0) {
    rollback_.Step();
    rollback_.Reset();
  }
  return written;
}

bool SqlitePreferenceStore::Commit() {
  if (!HasPendingWrites()) {
    return true;
  }
  bool noSpace = false;
  bool written = false;
  if (!db_) {
    // Opened while the disk was full: the file was read then and is ours alone since (the
    // data directory is locked), so it needs no second check, only a connection that writes.
    OpenFailure failure;
    if (Connect(true, &failure) && SetUp(&failure)) {
      written = WritePending();
      noSpace = !written && IsNoSpace(lastCode_);
    } else {
      Disconnect();
      noSpace = failure.noSpace;
      lastError_ = failure.reason;
    }
  } else {
    written = WritePending();
    noSpace = !written && IsNoSpace(lastCode_);
  }
  if (!written) {
    // A full disk is said once, not at every frame, until the changes are saved.
    if (!noSpace || !waitingForSpace_) {
      Log::Error("cannot save the settings to " + file_.string() + ": " + lastError_ +
                 "; the changes are kept for the next save");
    }
    waitingForSpace_ = waitingForSpace_ || noSpace;
    return false;
  }
  if (waitingForSpace_) {
    waitingForSpace_ = false;
    Log::Info("there is space on the disk again; the settings are saved to " + file_.string());
  }
  cache_.MarkClean();
  for (StoreExtension* extension : extensions_) {
    extension->Committed();
  }
  lastError_.clear();
  ++transactionsWritten_;
  return true;
}
