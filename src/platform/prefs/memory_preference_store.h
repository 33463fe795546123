// The preference store of headless runs and tests: the same typed keys and rules as the
// on-disk store, kept only in memory. It counts the commits it was asked for, so callers
// can check when the app flushes.
#pragma once

#include "platform/prefs/preference_cache.h"
#include "platform/prefs/preference_store.h"

class MemoryPreferenceStore : public PreferenceStore {
 public:
  int GetInt(const std::string& key) const override { return cache_.GetInt(key); }
  float GetFloat(const std::string& key) const override { return cache_.GetFloat(key); }
  std::string GetString(const std::string& key) const override { return cache_.GetString(key); }
  void SetInt(const std::string& key, int value) override { cache_.Set(key, value); }
  void SetFloat(const std::string& key, float value) override { cache_.Set(key, value); }
  void SetString(const std::string& key, const std::string& value) override {
    cache_.Set(key, value);
  }
  bool HasKey(const std::string& key) const override { return cache_.HasKey(key); }
  void DeleteKey(const std::string& key) override { cache_.Delete(key); }
  std::optional<PrefValue> Find(const std::string& key) const override { return cache_.Find(key); }

  bool Commit() override;

  // Calls of Commit(), and those of them that had changes to write.
  int CommitCalls() const { return commitCalls_; }
  int CommitsWithChanges() const { return commitsWithChanges_; }
  size_t PendingChanges() const { return cache_.PendingChanges(); }

 private:
  PreferenceCache cache_;
  int commitCalls_ = 0;
  int commitsWithChanges_ = 0;
};
