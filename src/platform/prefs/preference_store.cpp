/*
 * Gives stores a default WriteTexts that makes one SetString call per text.
 */
#include "platform/prefs/preference_store.h"

void PreferenceStore::WriteTexts(std::string_view stem, std::size_t firstKey,
                                 std::shared_ptr<const std::vector<std::string>> texts,
                                 std::size_t from, std::size_t to) {
  if (!texts) {
    return;
  }
  std::string key(stem);
  // With from 2, to 5, firstKey 10 and four texts, keys 10 and 11 are written.
  for (std::size_t i = from; i < to && i < texts->size(); ++i) {
    key.resize(stem.size());
    key += std::to_string(firstKey + (i - from));
    SetString(key, (*texts)[i]);
  }
}
