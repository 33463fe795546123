/*
 * Commits by counting the call and marking the cache clean.
 */
#include "platform/prefs/memory_preference_store.h"

bool MemoryPreferenceStore::Commit() {
  ++commitCalls_;
  if (cache_.PendingChanges() != 0) {
    ++commitsWithChanges_;
    cache_.MarkClean();
  }
  return true;
}
