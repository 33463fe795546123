/*
 * Answers preference reads and writes from an in-memory cache, fetching a key from disk when it is
 * needed and keys are read on demand. Texts written in bulk to such keys wait as runs in unread_,
 * sharing the caller's vector, until a lookup needs them; const reads can therefore change the
 * cache. Waiting runs must enter it before such a key is looked up or changed, or an older text
 * could replace a newer one.
 */
#include "platform/prefs/cached_preference_store.h"

#include <algorithm>
#include <charconv>

// With stem "s", "s12" gives 12 and "s0" gives 0, while "s012", "s12a", a bare "s" and a number
// too big for size_t give nothing. Refusing leading zeros leaves one key for each index.
std::optional<std::size_t> CachedPreferenceStore::SeriesIndex(std::string_view key,
                                                              std::string_view stem) {
  if (!key.starts_with(stem)) {
    return std::nullopt;
  }
  const std::string_view digits = key.substr(stem.size());
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) {
    return std::nullopt;
  }
  std::size_t index = 0;
  const char* end = digits.data() + digits.size();
  auto [at, error] = std::from_chars(digits.data(), end, index);
  if (error != std::errc() || at != end) {
    return std::nullopt;
  }
  return index;
}

std::size_t CachedPreferenceStore::PendingChanges() const {
  std::size_t unread = 0;
  for (const TextRun& run : unread_) {
    // WriteTexts queues only runs with from < to, so the subtraction cannot wrap. A key in two
    // runs counts twice.
    unread += run.to - run.from;
  }
  return cache_.PendingChanges() + unread;
}

// Runs go in by order of writing, so for a key in two runs the later text is set last.
void CachedPreferenceStore::TakeUnread() const {
  for (const TextRun& run : unread_) {
    for (std::size_t i = run.from; i < run.to; ++i) {
      cache_.Set(run.Key(i), (*run.texts)[i]);
    }
  }
  unread_ = {};
}

void CachedPreferenceStore::Fetch(const std::string& key) const {
  // Only keys left on disk are ever unread, so only a look at one of those needs them in.
  if (!ReadsOnDemand(key)) {
    return;
  }
  if (!unread_.empty()) {
    TakeUnread();
  }
  if (cache_.Knows(key)) {
    return;
  }
  std::optional<PrefValue> value;
  if (!ReadKey(key, &value)) {
    return;  // unreadable now: nothing is assumed, so a write still goes to disk
  }
  if (value) {
    cache_.Load(key, std::move(*value));
  } else {
    cache_.LoadMissing(key);
  }
}

int CachedPreferenceStore::GetInt(const std::string& key) const {
  Fetch(key);
  return cache_.GetInt(key);
}

float CachedPreferenceStore::GetFloat(const std::string& key) const {
  Fetch(key);
  return cache_.GetFloat(key);
}

std::string CachedPreferenceStore::GetString(const std::string& key) const {
  Fetch(key);
  return cache_.GetString(key);
}

// Fetch goes first so that a waiting bulk text for this key is in the cache before the new value;
// the other setters and DeleteKey keep the same order.
void CachedPreferenceStore::SetInt(const std::string& key, int value) {
  Fetch(key);
  Writing(key);
  cache_.Set(key, value);
}

void CachedPreferenceStore::SetFloat(const std::string& key, float value) {
  Fetch(key);
  Writing(key);
  cache_.Set(key, value);
}

void CachedPreferenceStore::SetString(const std::string& key, const std::string& value) {
  Fetch(key);
  Writing(key);
  cache_.Set(key, value);
}

void CachedPreferenceStore::WriteTexts(std::string_view stem, std::size_t firstKey,
                                       std::shared_ptr<const std::vector<std::string>> texts,
                                       std::size_t from, std::size_t to) {
  // With five texts, from 3 and to 9, only indexes 3 and 4 are written; a range left empty by the
  // cut writes nothing.
  if (!texts || from >= std::min(to, texts->size())) {
    return;
  }
  to = std::min(to, texts->size());
  Writing(std::string(stem) + std::to_string(firstKey));
  // The first key decides for the whole run, so a run must not mix keys read on demand with
  // others.
  if (!ReadsOnDemand(std::string(stem) + std::to_string(firstKey))) {
    PreferenceStore::WriteTexts(stem, firstKey, std::move(texts), from, to);
    return;
  }
  // Keys left on disk are not read first: they are simply written.
  unread_.push_back({std::string(stem), firstKey, std::move(texts), from, to});
}

bool CachedPreferenceStore::HasKey(const std::string& key) const {
  Fetch(key);
  return cache_.HasKey(key);
}

void CachedPreferenceStore::DeleteKey(const std::string& key) {
  Fetch(key);
  Writing(key);
  cache_.Delete(key);
}

std::optional<PrefValue> CachedPreferenceStore::Find(const std::string& key) const {
  Fetch(key);
  return cache_.Find(key);
}

std::vector<bool> CachedPreferenceStore::ReadTexts(std::string_view stem, std::size_t count,
                                                   std::vector<std::string>& texts) const {
  texts.assign(count, std::string());
  std::vector<bool> held(count, false);
  std::string key(stem);
  for (std::size_t i = 0; i < count; ++i) {
    key.resize(stem.size());
    key += std::to_string(i);
    Fetch(key);
    // The value here is a copy, so moving the text out leaves the cache as it was. A value of
    // another type counts as not held.
    if (std::optional<PrefValue> value = cache_.Find(key)) {
      if (std::string* text = std::get_if<std::string>(&*value)) {
        texts[i] = std::move(*text);
        held[i] = true;
      }
    }
  }
  return held;
}

// Entries the cache does not report stay as they were; a null or non-text value clears its entry.
// `held` must be at least as long as `texts`, whose size is the one checked.
void CachedPreferenceStore::OverlayCached(std::string_view stem, std::vector<std::string>& texts,
                                          std::vector<bool>& held) const {
  if (!unread_.empty()) {
    TakeUnread();
  }
  cache_.ForEachWithPrefix(stem, [&](const std::string& key, const PrefValue* value) {
    const std::optional<std::size_t> index = SeriesIndex(key, stem);
    if (!index || *index >= texts.size()) {
      return;
    }
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    texts[*index] = text ? *text : std::string();
    held[*index] = text != nullptr;
  });
}
