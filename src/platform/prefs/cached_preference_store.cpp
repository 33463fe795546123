#include "platform/prefs/cached_preference_store.h"

std::vector<bool> CachedPreferenceStore::ReadTexts(std::string_view stem, std::size_t count,
                                                   std::vector<std::string>& texts) const {
  texts.assign(count, std::string());
  std::vector<bool> held(count, false);
  std::string key(stem);
  for (std::size_t i = 0; i < count; ++i) {
    key.resize(stem.size());
    key += std::to_string(i);
    if (std::optional<PrefValue> value = cache_.Find(key)) {
      if (std::string* text = std::get_if<std::string>(&*value)) {
        texts[i] = std::move(*text);
        held[i] = true;
      }
    }
  }
  return held;
}
