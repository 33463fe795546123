// A file that cannot be written: with no space left on the disk the store is read without
// writing a byte and waits for space, keeping the changes in memory; a file that SQLite or
// the permissions keep read-only is found before the first change would be lost.
#include "platform/prefs/sqlite_preference_store.h"

#include <unistd.h>

#include <cerrno>

#include "platform/log/log.h"
#include "platform/prefs/sqlite_store_check.h"

// With no space, SQLite cannot even make the shared-memory index a WAL database is read
// through. In exclusive locking mode it keeps that index in the heap instead, so the file
// can be checked and read without a byte written; then the connection goes, and the first
// commit that finds space opens it again the usual way.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenWaitingForSpace(
    const std::filesystem::path& file, const StoreSchema& schema, const char* vfs,
    const std::string& reason) {
  std::unique_ptr<SqlitePreferenceStore> store = Blank(file, schema, vfs);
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

// Opened while the disk was full: the file was read then and is ours alone since (the data
// directory is locked), so it needs no second check, only a connection that writes.
bool SqlitePreferenceStore::Reconnect(bool* noSpace) {
  OpenFailure failure;
  if (Connect(true, &failure) && SetUp(&failure)) {
    return true;
  }
  Disconnect();
  *noSpace = failure.noSpace;
  lastError_ = failure.reason;
  return false;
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

// A file this SQLite can read but not write (its header asks for a newer writer) would lose
// every change in silence; learn it now, while the file can still be moved aside. Only a
// real change shows it: a WAL file takes the write lock before it refuses the write. A file
// that the permissions keep read-only is no damage: the start stops with the reason.
bool SqlitePreferenceStore::ProbeWrite(OpenFailure* failure) {
  int code = begin_.Step();
  begin_.Reset();
  if (code != SQLITE_DONE) {
    return Fail(failure, "starting a write", code);
  }
  code = sqlite3_exec(db_.get(), "CREATE TABLE prefs_write_probe(x)", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Fail(failure, "writing to the file", code);
    failure->damaged = (code & 0xff) == SQLITE_READONLY &&
                       (inMemory_ || (::access(file_.c_str(), W_OK) == 0 &&
                                      ::access(file_.parent_path().c_str(), W_OK) == 0));
  }
  rollback_.Step();
  rollback_.Reset();
  return code == SQLITE_OK;
}
