/*
 * Checks the way from the environment to a list of bundles to try. A locale variable is reduced to
 * a language tag, with English when nothing usable is set, and LocaleChain turns a tag into the
 * names to look up, most specific first and root last.
 */
#include "platform/l10n/language_from_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/l10n/locale_chain.h"

namespace {

TEST(LanguageFromEnvironment, LocaleNameLosesCodesetAndModifier) {
  // "C" and "POSIX" name no language and give English, as does ".UTF-8", of which nothing is left
  // once the codeset is cut.
  const std::pair<const char*, const char*> cases[] = {
      {"de_AT.UTF-8", "de_AT"},
      {"el_GR.UTF-8@euro", "el_GR"},
      {"fr@euro", "fr"},
      {"pt_BR", "pt_BR"},
      {"C", "en"},
      {"C.UTF-8", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {".UTF-8", "en"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(LanguageFromLocaleName(value), expected) << value;
  }
}

TEST(LanguageFromEnvironment, ReadsLcAllThenLcMessagesThenLang) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // A null pointer means unset and "" means set but empty. Both are passed over, so the third case
  // reaches LANG.
  const Case cases[] = {
      {"el_GR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "el_GR"},
      {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"},
      {"", "", "fr_FR.UTF-8", "fr_FR"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    // Each case sets or unsets all three variables, so nothing carries over from the case before.
    // The last case leaves them unset for the rest of the process.
    for (const auto& [name, value] : variables) {
      if (value == nullptr) {
        unsetenv(name);
      } else {
        setenv(name, value, 1);
      }
    }
    EXPECT_EQ(LanguageFromEnvironment(), c.expected) << c.expected;
  }
}

TEST(LocaleChain, DropsPartsDownToRoot) {
  using Chain = std::vector<std::string>;
  // Hyphens come out as underscores, a trailing separator adds no empty step, and a tag that isn't
  // a plain locale name, such as "../de", leaves only root.
  EXPECT_EQ(LocaleChain("de_AT"), (Chain{"de_AT", "de", "root"}));
  EXPECT_EQ(LocaleChain("sr-Latn-RS"), (Chain{"sr_Latn_RS", "sr_Latn", "sr", "root"}));
  EXPECT_EQ(LocaleChain("el"), (Chain{"el", "root"}));
  EXPECT_EQ(LocaleChain("root"), (Chain{"root"}));
  EXPECT_EQ(LocaleChain(""), (Chain{"root"}));
  EXPECT_EQ(LocaleChain("../de"), (Chain{"root"}));
  EXPECT_EQ(LocaleChain("de_"), (Chain{"de", "root"}));
}

}  // namespace
