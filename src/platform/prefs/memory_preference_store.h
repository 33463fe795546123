// The preference store of headless runs and tests: the same typed keys and rules as the
// on-disk store, kept only in memory. It counts the commits it was asked for, so callers
// can check when the app flushes.
#pragma once

#include "platform/prefs/cached_preference_store.h"

class MemoryPreferenceStore : public CachedPreferenceStore {
 public:
  bool Commit() override;

  // Calls of Commit(), and those of them that had changes to write.
  int CommitCalls() const { return commitCalls_; }
  int CommitsWithChanges() const { return commitsWithChanges_; }

 private:
  int commitCalls_ = 0;
  int commitsWithChanges_ = 0;
};
