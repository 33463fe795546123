/*
 * Cleans a language tag and builds from it the list of locale names to search, which is never
 * empty because root closes it.
 */
#include "platform/l10n/locale_chain.h"

#include <algorithm>
#include <cctype>

std::string NormaliseLanguageTag(std::string_view tag) {
  std::string result(tag);
  std::replace(result.begin(), result.end(), '-', '_');
  while (!result.empty() && result.back() == '_') {
    result.pop_back();
  }
  const bool valid = std::all_of(result.begin(), result.end(), [](char c) {
    return c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (!valid || result.empty() || result.front() == '_') {
    return "root";
  }
  return result;
}

std::vector<std::string> LocaleChain(std::string_view tag) {
  std::string current = NormaliseLanguageTag(tag);
  std::vector<std::string> chain;
  while (current != "root" && !current.empty()) {
    chain.push_back(current);
    const auto cut = current.find_last_of('_');
    // The shortened tag is cleaned again, so the doubled separator in "de__AT" gives de__AT, de,
    // root and no entry "de_".
    current =
        cut == std::string::npos ? std::string() : NormaliseLanguageTag(current.substr(0, cut));
  }
  chain.push_back("root");
  return chain;
}
