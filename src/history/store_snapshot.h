// StoreSnapshot: a read-only look at a data directory's store file, for export and backup
// while the app may be running on it. It never takes the app's lock and never writes: the
// file is opened read-only, its content checked, and every read made inside one read
// transaction, so it sees one committed state however the app writes meanwhile.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/sqlite_statement.h"

class StoreSnapshot {
 public:
  // The store at `file`, or null with *error saying why (missing, not a regular file, not a
  // store, damaged, unreadable).
  static std::unique_ptr<StoreSnapshot> Open(const std::filesystem::path& file, std::string* error);
  // The same look at a store file's bytes held in memory (read in place, never changed), with
  // the same checks; `name` names it in the messages.
  static std::unique_ptr<StoreSnapshot> OpenImage(std::span<unsigned char> image,
                                                  const std::string& name, std::string* error);
  ~StoreSnapshot();
  StoreSnapshot(const StoreSnapshot&) = delete;
  StoreSnapshot& operator=(const StoreSnapshot&) = delete;

  // A key as the store reads it: missing, or holding another type, reads as 0 or empty.
  int Int(const std::string& key) const;
  float Float(const std::string& key) const;
  std::string Text(const std::string& key) const;

  // The texts of the keys `prefix` + i for every i < count, as Text() reads each (a missing
  // key or another type reads as empty), in one ordered read of the keys.
  std::vector<std::string> TextSeries(const std::string& prefix, std::size_t count) const;
  // The text keys `prefix` + i for first <= i < end that are stored, by i.
  std::vector<std::pair<long long, std::string>> TextsFrom(const std::string& prefix,
                                                           long long first, long long end) const;

  // Whether the file has the table (stores made before the archive existed have not).
  bool HasTable(const std::string& name) const;
  sqlite3* Database() const { return db_; }

  // The bytes of a store file holding what this look sees, as one file with no journal.
  struct Image {
    struct Free {
      void operator()(unsigned char* bytes) const { sqlite3_free(bytes); }
    };
    std::unique_ptr<unsigned char[], Free> bytes;
    std::size_t size = 0;
    std::span<unsigned char> View() const { return {bytes.get(), size}; }
  };
  // Null bytes with *error when the copy cannot be made.
  Image Serialize(std::string* error) const;

 private:
  StoreSnapshot() = default;
  static std::unique_ptr<StoreSnapshot> Checked(std::unique_ptr<StoreSnapshot> snapshot,
                                                const std::string& name, std::string* error);
  std::string Failure(const std::string& name, const std::string& step) const;
  std::optional<PrefValue> Find(const std::string& key) const;

  sqlite3* db_ = nullptr;
  // One key's read, prepared when first needed and reused for every key after.
  mutable SqliteStatement select_;
};
