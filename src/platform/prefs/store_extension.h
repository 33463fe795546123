// StoreExtension: a part of the app that writes rows of its own tables (declared to the store
// as StoreTables when it opens) in the preference store's commit. The store calls it inside
// the same transaction that writes the changed keys, so a frame's keys and rows reach the disk
// together or not at all. Until Committed() is called the extension keeps what it has to
// write: a failed commit is rolled back whole and tried again at the next commit.
#pragma once

#include <sqlite3.h>

#include <string>

class StoreExtension {
 public:
  virtual ~StoreExtension() = default;

  // Whether the next commit has rows of this extension to write.
  virtual bool HasPendingWrites() const = 0;
  // Writes them on `db`, inside the store's open transaction. On failure returns false with
  // the reason in *error; the store then rolls back every write of the commit.
  virtual bool WritePending(sqlite3* db, std::string* error) = 0;
  // The transaction that held the writes is on the disk.
  virtual void Committed() = 0;
  // What waits to be written, in a few words for the error log ("the proteins of 3 lines").
  virtual std::string PendingDescription() const { return {}; }
};
