/*
 * Keeps the values in a map, with two sets of keys beside it: those changed since the last commit
 * and those known to be missing on disk. A deleted key is one in dirty_ without a value, which is
 * how the two walks recognise it. Set and Delete mark keys as changed; Load and LoadMissing do
 * not, as they only record what the disk holds. A commit to disk walks ForEachChange, then calls
 * MarkClean, and only after that may ForgetWithPrefix run.
 */
#include "platform/prefs/preference_cache.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

int PreferenceCache::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return 0;
  }
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : 0;
}

float PreferenceCache::GetFloat(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return 0.0f;
  }
  // Nothing is converted: a key holding the int 3 reads here as 0.0.
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : 0.0f;
}

std::string PreferenceCache::GetString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return {};
  }
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string();
}

std::optional<PrefValue> PreferenceCache::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void PreferenceCache::Set(const std::string& key, PrefValue value) {
  missing_.erase(key);
  auto it = values_.find(key);
  if (it != values_.end()) {
    // The comparison is with the cached value, not the disk's: a key set from 1 to 2 and back to 1
    // stays marked as changed.
    if (SameValue(it->second, value)) {
      return;
    }
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
  dirty_.insert(key);
}

void PreferenceCache::Delete(const std::string& key) {
  // A key the cache does not hold gets no mark, so one still only on disk must be loaded first, or
  // its deletion never reaches the disk.
  if (values_.erase(key) != 0) {
    dirty_.insert(key);
  }
}

// Replaces even a value not yet committed, so it is meant for keys that Knows denies.
void PreferenceCache::Load(std::string key, PrefValue value) {
  missing_.erase(key);
  values_.insert_or_assign(std::move(key), std::move(value));
}

void PreferenceCache::LoadMissing(std::string key) {
  missing_.insert(std::move(key));
}

bool PreferenceCache::Knows(const std::string& key) const {
  return values_.count(key) != 0 || dirty_.count(key) != 0 || missing_.count(key) != 0;
}

void PreferenceCache::ForEachWithPrefix(
    std::string_view prefix,
    const std::function<void(const std::string&, const PrefValue*)>& visit) const {
  for (const auto& [key, value] : values_) {
    if (key.starts_with(prefix)) {
      visit(key, &value);
    }
  }
  // Deleted keys have left values_, so this second pass finds them without visiting a key twice.
  for (const auto& key : dirty_) {
    if (key.starts_with(prefix) && values_.count(key) == 0) {
      visit(key, nullptr);
    }
  }
}

bool PreferenceCache::ForEachChange(
    const std::function<bool(const std::string&, const PrefValue*)>& write) const {
  // In key order: the table is ordered by key, so many writes in its order touch each of its
  // pages once, where scattered ones reach for a page apiece (a series rewritten from its
  // first key is written about three times as fast).
  std::vector<const std::string*> keys;
  // The pointers lead into dirty_ itself, so `write` must not call MarkClean.
  keys.reserve(dirty_.size());
  for (const auto& key : dirty_) {
    keys.push_back(&key);
  }
  std::sort(keys.begin(), keys.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  for (const std::string* key : keys) {
    auto it = values_.find(*key);
    // A failure leaves dirty_ whole, keys already written included, so the next walk offers them
    // all again.
    if (!write(*key, it != values_.end() ? &it->second : nullptr)) {
      return false;
    }
  }
  return true;
}

bool PreferenceCache::SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) {
    return false;
  }
  // The index test above has shown that b holds a float too, so std::get cannot throw.
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

void PreferenceCache::ForgetWithPrefix(std::string_view prefix) {
  // dirty_ is left alone: a changed key forgotten here would have a mark but no value, and the
  // next commit would delete it from the disk.
  std::erase_if(values_, [prefix](const auto& entry) { return entry.first.starts_with(prefix); });
  std::erase_if(missing_, [prefix](const std::string& key) { return key.starts_with(prefix); });
}
