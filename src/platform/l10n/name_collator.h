// NameCollator: compares names the way people of a language sort them (ICU collation), so a
// list of names reads in the order its users expect: in German "Äpfel" next to "Aprikosen",
// in Greek by the Greek alphabet, case and accents weighed after the letters.
#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

class NameCollator {
 public:
  // A language tag such as "de", "el_GR" or "pt_BR"; an unknown one sorts as the root
  // language does.
  explicit NameCollator(const std::string& languageTag);
  ~NameCollator();
  NameCollator(const NameCollator&) = delete;
  NameCollator& operator=(const NameCollator&) = delete;

  // Whether `a` sorts before `b` (UTF-8 texts). Without a collator (ICU could not make one,
  // which is logged) the texts sort by their bytes.
  bool Less(std::string_view a, std::string_view b) const;

 private:
  std::unique_ptr<icu::Collator> collator_;
};
