// The app's preference store on disk: one SQLite database (prefs.sqlite3 in the data
// directory) with a key/value table, read whole into memory when opened. Reads come from
// memory; Commit() writes the changed keys in one transaction (WAL journal, full sync), so
// after a crash the file holds exactly the keys of some completed commit. A file that is not
// a database or is damaged is moved aside, the error log says where, and the store starts
// empty.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "platform/prefs/cached_preference_store.h"
#include "platform/prefs/sqlite_statement.h"

class SqlitePreferenceStore : public CachedPreferenceStore {
 public:
  // Opens or creates the store; returns null (with an error log line) only when not even an
  // empty store can be created.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file);

  bool Commit() override;

  // Transactions written since opening.
  int TransactionsWritten() const { return transactionsWritten_; }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;

  // Why an open attempt failed; a damaged file is worth moving aside, anything else is not.
  struct OpenFailure {
    std::string reason;
    bool damaged = false;
  };

  SqlitePreferenceStore() = default;

  static std::unique_ptr<SqlitePreferenceStore> TryOpen(const std::filesystem::path& file,
                                                        OpenFailure* failure);
  bool Prepare(OpenFailure* failure);
  bool CheckIntegrity(OpenFailure* failure);
  bool CheckTableShape(OpenFailure* failure);
  bool LoadAll(OpenFailure* failure);
  bool Fail(OpenFailure* failure, const std::string& step, int code);
  bool WriteChange(const std::string& key, const PrefValue* value);
  // Runs a statement that returns no rows; keeps SQLite's message on failure.
  bool StepOnce(SqliteStatement& statement);

  // Declared first so that it is closed after every statement below is finalized.
  Connection db_;
  std::filesystem::path file_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  int transactionsWritten_ = 0;
  std::string lastError_;
};
