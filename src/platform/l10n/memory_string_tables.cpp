#include "platform/l10n/memory_string_tables.h"

#include "platform/l10n/locale_chain.h"

namespace {

// One flat map keeps the lookup to a single search per fallback step.
std::string Slot(std::string_view language, std::string_view table, std::string_view key) {
  std::string slot(language);
  slot.append(1, '\0').append(table).append(1, '\0').append(key);
  return slot;
}

}  // namespace

MemoryStringTables::MemoryStringTables(const Texts& texts, std::string_view table) {
  for (const auto& [language, entries] : texts) {
    for (const auto& [key, text] : entries) {
      Put(language, table, key, text);
    }
  }
}

void MemoryStringTables::Put(std::string_view language, std::string_view table,
                             std::string_view key, std::string_view text) {
  texts_[Slot(NormaliseLanguageTag(language), table, key)] = std::string(text);
}

std::string MemoryStringTables::Lookup(std::string_view table, std::string_view key) const {
  ++lookups_;
  std::string slot;
  for (const std::string& language : chain_) {
    slot.assign(language).append(1, '\0').append(table).append(1, '\0').append(key);
    const auto found = texts_.find(slot);
    if (found != texts_.end()) {
      return found->second;
    }
  }
  return "";
}

void MemoryStringTables::SelectLanguage(std::string_view tag) {
  language_ = std::string(tag);
  chain_ = LocaleChain(language_);
}
