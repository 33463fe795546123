// The part every preference store shares: typed keys served from an in-memory cache that
// also knows which keys changed since the last commit. A store adds how it commits, and may
// leave some keys on disk until they are first asked for (ReadsOnDemand, ReadKey).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/preference_cache.h"
#include "platform/prefs/preference_store.h"

class CachedPreferenceStore : public PreferenceStore {
 public:
  int GetInt(const std::string& key) const override;
  float GetFloat(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void WriteTexts(std::string_view stem, std::size_t firstKey,
                  std::shared_ptr<const std::vector<std::string>> texts, std::size_t from,
                  std::size_t to) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  std::optional<PrefValue> Find(const std::string& key) const override;
  std::vector<bool> ReadTexts(std::string_view stem, std::size_t count,
                              std::vector<std::string>& texts) const override;

  // Keys changed since the last successful commit.
  std::size_t PendingChanges() const;

 protected:
  // Whether `key` may be on disk without being in the cache yet.
  virtual bool ReadsOnDemand(std::string_view /*key*/) const { return false; }
  // The key's value on disk: nothing when it is missing; false when it could not be read.
  virtual bool ReadKey(const std::string& /*key*/, std::optional<PrefValue>* /*value*/) const {
    return false;
  }
  // Told before `key` is written or deleted, and before a run of keys of a series is written
  // from `key` on: for a store that keeps something made from its keys.
  virtual void Writing(const std::string& /*key*/) {}
  // The index of a key of the series `stem` (its digits as written, without leading zeros),
  // or nothing for a key that only looks like one.
  static std::optional<std::size_t> SeriesIndex(std::string_view key, std::string_view stem);
  // Overlays the cache's own view of the series on texts read from disk.
  void OverlayCached(std::string_view stem, std::vector<std::string>& texts,
                     std::vector<bool>& held) const;

  // Reads are served from here, so it fills up on reads too.
  mutable PreferenceCache cache_;
  // Texts written with WriteTexts to keys left on disk, in the order written, held shared:
  // kept out of the cache (a long series costs no copy of its texts) until anything else asks
  // the cache for such a key, which first takes them in (TakeUnread); a commit writes them
  // after the cache's changes.
  struct TextRun {
    std::string stem;
    std::size_t firstKey = 0;
    std::shared_ptr<const std::vector<std::string>> texts;
    std::size_t from = 0;
    std::size_t to = 0;
    std::string Key(std::size_t text) const {
      return stem + std::to_string(firstKey + text - from);
    }
  };
  mutable std::vector<TextRun> unread_;
  void TakeUnread() const;

 private:
  // Makes the cache answer for `key`, reading it first when it was left on disk.
  void Fetch(const std::string& key) const;
};
