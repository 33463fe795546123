// String tables held in memory, for headless runs and other components' tests. Texts are
// kept per language, table and key, and looked up with the same fallback as the bundles:
// language+region, language, then "root" (the English texts go under "root").
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/l10n/locale_chain.h"
#include "platform/l10n/string_tables.h"

class MemoryStringTables : public StringTables {
 public:
  // language -> key -> text, all for one table.
  using Texts = std::map<std::string, std::map<std::string, std::string>>;

  MemoryStringTables() = default;
  explicit MemoryStringTables(const Texts& texts, std::string_view table = "UI");

  void Put(std::string_view language, std::string_view table, std::string_view key,
           std::string_view text);

  std::string Lookup(std::string_view table, std::string_view key) const override;
  void SelectLanguage(std::string_view tag) override;
  std::string SelectedLanguage() const override { return language_; }

  // Lookups made so far, so tests can tell a cached text from one asked for.
  int LookupCount() const { return lookups_; }

 private:
  // Searched with the views asked for, so a lookup makes no string of its own.
  template <class Value>
  using ByName = std::map<std::string, Value, std::less<>>;
  ByName<ByName<ByName<std::string>>> texts_;  // language -> table -> key -> text
  std::string language_ = "en";
  // The languages searched for language_, in their order (worked out when it is selected).
  std::vector<std::string> chain_ = LocaleChain(language_);
  mutable int lookups_ = 0;
};
