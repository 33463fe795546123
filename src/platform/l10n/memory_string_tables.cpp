/*
 * Stores texts under cleaned language names and searches them along the chain of the selected
 * language. Put and LocaleChain clean tags the same way, so a text stored under "de-AT" is found
 * for "de_AT".
 */
#include "platform/l10n/memory_string_tables.h"

#include "platform/l10n/locale_chain.h"

MemoryStringTables::MemoryStringTables(const Texts& texts, std::string_view table) {
  for (const auto& [language, entries] : texts) {
    for (const auto& [key, text] : entries) {
      Put(language, table, key, text);
    }
  }
}

void MemoryStringTables::Put(std::string_view language, std::string_view table,
                             std::string_view key, std::string_view text) {
  texts_[NormaliseLanguageTag(language)][std::string(table)][std::string(key)] = text;
}

std::string MemoryStringTables::Lookup(std::string_view table, std::string_view key) const {
  ++lookups_;
  for (const std::string& language : chain_) {
    const auto tables = texts_.find(language);
    if (tables == texts_.end()) {
      continue;
    }
    const auto keys = tables->second.find(table);
    if (keys == tables->second.end()) {
      continue;
    }
    const auto found = keys->second.find(key);
    // A stored empty text counts as found and ends the search, hiding the next language's text.
    if (found != keys->second.end()) {
      return found->second;
    }
  }
  return "";
}

void MemoryStringTables::SelectLanguage(std::string_view tag) {
  language_ = std::string(tag);
  // Lookup reads only the chain, so it must change together with language_.
  chain_ = LocaleChain(language_);
}
