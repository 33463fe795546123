// String tables: localised texts looked up synchronously by table and entry key in the
// currently selected language, falling back from language+region to language to the root
// (English) table. A missing entry gives the empty text. Callers never cache results.
#pragma once

#include <string>
#include <string_view>

class StringTables {
 public:
  virtual ~StringTables() = default;

  virtual std::string Lookup(std::string_view table, std::string_view key) const = 0;

  // Selects the language for every later lookup (a tag such as "el", "de_AT" or "en").
  virtual void SelectLanguage(std::string_view tag) = 0;
  virtual std::string SelectedLanguage() const = 0;
};
