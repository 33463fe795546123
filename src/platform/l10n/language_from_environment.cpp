/*
 * Reads the locale variables and cuts the chosen value down to its language name.
 */
#include "platform/l10n/language_from_environment.h"

#include <cstdlib>

std::string LanguageFromLocaleName(std::string_view value) {
  const auto end = value.find_first_of(".@");
  // Without "." or "@" the whole value is kept; ".UTF-8" leaves an empty name and so gives "en".
  const std::string_view name = value.substr(0, end);
  if (name.empty() || name == "C" || name == "POSIX") {
    return "en";
  }
  return std::string(name);
}

std::string LanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return LanguageFromLocaleName(value);
    }
  }
  return "en";
}
