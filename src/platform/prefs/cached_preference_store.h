// The part every preference store shares: typed keys served from an in-memory cache that
// also knows which keys changed since the last commit. A store adds only how it commits.
#pragma once

#include <cstddef>
#include <string>

#include "platform/prefs/preference_cache.h"
#include "platform/prefs/preference_store.h"

class CachedPreferenceStore : public PreferenceStore {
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
  std::vector<bool> ReadTexts(std::string_view stem, std::size_t count,
                              std::vector<std::string>& texts) const override;

  // Keys changed since the last successful commit.
  std::size_t PendingChanges() const { return cache_.PendingChanges(); }

 protected:
  PreferenceCache cache_;
};
