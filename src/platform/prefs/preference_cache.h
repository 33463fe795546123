// The in-memory side of a preference store: the current value of every key plus the set of
// keys changed since the last commit. Both stores serve every read from it. Writing a value
// a key already holds (same type, floats compared bit for bit) changes nothing, so a frame
// that rewrites the same values costs no disk work.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/prefs/preference_store.h"

class PreferenceCache {
 public:
  int GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  std::optional<PrefValue> Find(const std::string& key) const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

  void Set(const std::string& key, PrefValue value);
  void Delete(const std::string& key);

  // Puts a value read from the disk in place without marking it changed.
  void Load(std::string key, PrefValue value);
  // Notes that a key read from the disk is not there.
  void LoadMissing(std::string key);
  // Whether the cache answers for the key: it holds it, deleted it, or knows it is missing.
  bool Knows(const std::string& key) const;
  // Calls visit(key, value) for each key starting with `prefix` that the cache holds, with no
  // value for one deleted since the last commit.
  void ForEachWithPrefix(
      std::string_view prefix,
      const std::function<void(const std::string&, const PrefValue*)>& visit) const;

  // Keys changed (set or deleted) since the last MarkClean().
  size_t PendingChanges() const { return dirty_.size(); }
  // Calls write(key, value) for each changed key, with no value for a deleted key; stops and
  // returns false at the first write that returns false.
  bool ForEachChange(const std::function<bool(const std::string&, const PrefValue*)>& write) const;
  // A set that once held many keys keeps its room, and clearing it would cost that room at
  // every commit after; it is dropped instead (assigning braces would only clear it).
  void MarkClean() { dirty_ = std::unordered_set<std::string>(); }
  // Forgets what it holds or knows missing of the keys that start with `prefix`, once they
  // are all on disk (after MarkClean): a store that reads them from there again holds them no
  // longer than a commit.
  void ForgetWithPrefix(std::string_view prefix);

  size_t Size() const { return values_.size(); }

  // Same type and same value; floats compare by their bits, so -0.0 differs from 0.0 and a
  // NaN equals itself.
  static bool SameValue(const PrefValue& a, const PrefValue& b);

 private:
  std::unordered_map<std::string, PrefValue> values_;
  std::unordered_set<std::string> dirty_;
  std::unordered_set<std::string> missing_;
};
