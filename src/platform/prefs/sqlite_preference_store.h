// The app's preference store on disk: one SQLite database (prefs.sqlite3 in the data
// directory) with a key/value table, read whole into memory when opened. Reads come from
// memory; Commit() writes the changed keys in one transaction (WAL journal, full sync), so
// after a crash the file holds exactly the keys of some completed commit. A file that is not
// a database, is damaged, or holds objects the app did not create is moved aside, the error
// log says where, and the store starts empty. With no space left on the disk the store is
// read without writing anything and keeps the changes in memory until there is space again.
// Other parts of the app may keep tables of their own in the same file (declared in the
// schema) and write their rows in the store's commit, through a StoreExtension.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/cached_preference_store.h"
#include "platform/prefs/sqlite_statement.h"
#include "platform/prefs/store_extension.h"
#include "platform/prefs/store_schema.h"

class SqlitePreferenceStore : public CachedPreferenceStore {
 public:
  // Opens or creates the store (mode 0600); returns null (with an error log line) only when
  // not even an empty store can be had. `schema` declares the objects other parts of the app
  // keep in the same file. `vfs` names the SQLite VFS to use, null for the system's own.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                     const StoreSchema& schema = StoreSchema(),
                                                     const char* vfs = nullptr);
  // Opens the store through the same checks as Open(), but a file that fails them is left as
  // it is: null with *error saying why (damaged, written by a newer app, unreadable). A
  // missing file is made anew.
  static std::unique_ptr<SqlitePreferenceStore> OpenChecked(const std::filesystem::path& file,
                                                            const StoreSchema& schema,
                                                            std::string* error);
  // A store held in memory, opened on the bytes of a store file through the same checks; a
  // damaged image is dropped and the store starts empty. No journal, no disk.
  static std::unique_ptr<SqlitePreferenceStore> OpenImage(
      std::string_view bytes, const StoreSchema& schema = StoreSchema());

  // Says on the error log when changes could not be saved before the store went.
  ~SqlitePreferenceStore() override;

  // Writes the changed keys and every attached extension's pending rows in one transaction.
  bool Commit() override;
  bool WaitingForSpace() const override { return waitingForSpace_; }
  bool FailingToSave() const override { return failedInARow_ > 1; }
  // A declared key series is read in one query over its range of keys.
  std::vector<bool> ReadTexts(std::string_view stem, std::size_t count,
                              std::vector<std::string>& texts) const override;

  // The extension's rows join every later commit until it is detached; it must outlive that.
  void Attach(StoreExtension* extension);
  void Detach(StoreExtension* extension);
  // The open database, for an extension to read its own tables (never to write outside a
  // commit). Null while a full disk keeps the store from holding the file open.
  sqlite3* Database() const { return db_.get(); }

  // The database as a file would hold it; what an in-memory store has committed.
  std::string Image() const;
  // Transactions written since opening.
  int TransactionsWritten() const { return transactionsWritten_; }
  // Commits begun since opening, also those that failed: the number of the one being written
  // while the extensions write theirs, so that one can tell what another did in the same one.
  std::uint64_t CommitsBegun() const { return commitsBegun_; }
  // Whether opening ran the full integrity check: it does unless the file is exactly as a
  // store that marks its clean close left it (see CleanCloseMark).
  bool CheckedInFull() const { return checkedInFull_; }
  // Marks the file at a clean close, for the next opening to trust: for the app's own store,
  // not for one opened on a copy or for a moment (the mark would be left beside it).
  void MarkCleanClose() { marksCleanClose_ = marksCleanClose_ || !keepsCheckingInFull_; }
  // Something found in the file is damage that stays in it (a part of the app reads around
  // it): the next opening checks the whole file again, as this one did, so no clean-close mark
  // is left.
  void KeepCheckingInFull() {
    keepsCheckingInFull_ = true;
    marksCleanClose_ = false;
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;

  // Why an open attempt failed. A damaged file is worth moving aside; a full disk is worth
  // waiting out; anything else is neither.
  struct OpenFailure {
    std::string reason;
    bool damaged = false;
    bool noSpace = false;
  };

  SqlitePreferenceStore() = default;
  // A store of `file` that holds nothing yet and has no connection.
  static std::unique_ptr<SqlitePreferenceStore> Blank(const std::filesystem::path& file,
                                                      const StoreSchema& schema, const char* vfs);

  // Opening and checking the file (sqlite_preference_store.cpp).
  static std::unique_ptr<SqlitePreferenceStore> TryOpen(const std::filesystem::path& file,
                                                        const StoreSchema& schema, const char* vfs,
                                                        OpenFailure* failure);
  // The damaged file has gone aside; says so and where.
  static bool MoveAside(const std::filesystem::path& file, const std::string& reason);
  bool Connect(bool create, OpenFailure* failure);
  void Disconnect();
  void FinalizeStatements();
  // Closes the file after a clean last commit and marks it as left clean.
  void CloseClean();
  bool Check(OpenFailure* failure);
  bool SetUp(OpenFailure* failure);
  bool Fail(OpenFailure* failure, const std::string& step, int code);

  // Reading the keys (sqlite_preference_store_reads.cpp). Every key into the cache; those of
  // the declared key series too only when `everything` (the store then keeps no connection to
  // read them later).
  bool LoadAll(OpenFailure* failure, bool everything = false);
  bool ReadsOnDemand(std::string_view key) const override;
  bool ReadKey(const std::string& key, std::optional<PrefValue>* value) const override;
  bool IsSeries(std::string_view stem) const;
  // Whether the kept texts of the read series (SeriesTexts) are still those of their keys:
  // the file was found as the store left it at a clean close, the kept texts read so far were
  // whole, and nothing has been written to the file since, by this connection or another.
  bool SeriesTextsHold() const;
  // Notes the lowest index of each read series written since opening.
  void Writing(const std::string& key) override;
  std::int64_t DataVersion() const;
  // Before a clean close: keeps the read series' texts again where they no longer hold (only
  // from the first key written since opening, when the kept ones were read whole and the file
  // changed only by this store's commits); false when they could not be written (the file
  // then gets no clean-close mark).
  bool KeepSeriesTexts();
  // The texts of the keys [from, to) of `stem`, read from the file as committed.
  std::vector<bool> ReadRange(const std::string& stem, std::size_t from, std::size_t to,
                              std::vector<std::string>& texts) const;

  // Committing (sqlite_preference_store_commit.cpp).
  // Writes the pending changes in one transaction.
  bool WritePending();
  // Makes the commit after a failed one write a page whatever it holds.
  bool MarkAfterFailure();
  bool WriteChange(const std::string& key, const PrefValue* value);
  bool WriteUnread();
  // Runs a statement that returns no rows; keeps SQLite's message and code on failure.
  bool StepOnce(SqliteStatement& statement);
  bool HasPendingWrites() const;
  bool WriteExtensions();
  // What waits to be saved: the changed keys (a few by name) and each extension's rows.
  std::string PendingDescription() const;
  // Says on the error log that a commit failed, as often as it is worth saying.
  void SayFailed(bool noSpace);

  // A file that cannot be written (sqlite_preference_store_unwritable.cpp).
  static std::unique_ptr<SqlitePreferenceStore> OpenWaitingForSpace(
      const std::filesystem::path& file, const StoreSchema& schema, const char* vfs,
      const std::string& reason);
  // Connects a store opened on a full disk again, to write; false, with the reason kept and
  // whether the disk is still full, when it cannot.
  bool Reconnect(bool* noSpace);
  bool IsNoSpace(int code) const;
  // Whether a change can be written to the file, tried and rolled back.
  bool ProbeWrite(OpenFailure* failure);

  // The store in memory (sqlite_preference_store_image.cpp).
  bool ConnectImage(std::string_view bytes, OpenFailure* failure);

  // Declared first so that it is closed after every statement below is finalized.
  Connection db_;
  std::filesystem::path file_;
  StoreSchema schema_;
  std::vector<StoreExtension*> extensions_;
  std::string vfs_;  // empty for the system's own
  bool inMemory_ = false;
  bool waitingForSpace_ = false;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
  SqliteStatement upsertMany_;  // a long series' keys at once, prepared when first used
  SqliteStatement delete_;
  mutable SqliteStatement selectOne_;  // a key of a series left on disk, prepared when first used
  bool seriesOnDisk_ = false;          // the declared series were left out of the cache
  mutable bool seriesTextsKept_ = false;  // see SeriesTextsHold
  // For each read series: how many of its kept texts were read whole, and the lowest index
  // written since opening (or its size_t's most).
  mutable std::vector<std::size_t> seriesTextsRead_;
  std::vector<std::size_t> seriesWrittenFrom_;
  std::int64_t dataVersion_ = -1;  // the file's data version at opening
  int transactionsWritten_ = 0;
  std::uint64_t commitsBegun_ = 0;
  bool leftClean_ = false;  // the file matched its clean-close mark at opening
  bool checkedInFull_ = false;
  bool marksCleanClose_ = false;
  bool keepsCheckingInFull_ = false;
  std::string lastError_;  // why the last commit failed; empty after one that worked
  int lastCode_ = SQLITE_OK;
  int failedInARow_ = 0;     // commits failed for another reason than a full disk, since one worked
  std::string saidFailing_;  // the reason the error log last gave for them
};
