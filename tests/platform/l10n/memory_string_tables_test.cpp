/*
 * Checks that the in-memory string tables choose texts by the same fallback as the compiled
 * bundles, keep tables apart and count their lookups. Each test starts from its own copy of the
 * Sample data.
 */
#include "platform/l10n/memory_string_tables.h"

#include <gtest/gtest.h>

namespace {

MemoryStringTables Sample() {
  // The constructor's texts, by language and then key, land in the "UI" table; Put names another
  // table. String2 is given in root alone, so other languages have to fall back for it.
  MemoryStringTables tables({{"root", {{"String2", " DAILY PROTEINS:"}, {"String5", "gr of Pork"}}},
                             {"de", {{"String5", "g Schweinefleisch"}}},
                             {"de_AT", {{"String5", "g Schweinernes"}}}});
  tables.Put("root", "Menus", "Title", "Diary");
  return tables;
}

TEST(MemoryStringTables, FallsBackLikeTheBundles) {
  struct Case {
    const char* tag;
    const char* key;
    const char* expected;
  };
  // "de_CH" has no texts and takes those of "de"; "de" lacks String2 and takes root's; String9 is
  // nowhere and gives empty text.
  const Case cases[] = {
      {"de_AT", "String5", "g Schweinernes"}, {"de_CH", "String5", "g Schweinefleisch"},
      {"de", "String2", " DAILY PROTEINS:"},  {"xx", "String5", "gr of Pork"},
      {"", "String5", "gr of Pork"},          {"de", "String9", ""},
  };
  MemoryStringTables tables = Sample();
  for (const Case& c : cases) {
    tables.SelectLanguage(c.tag);
    EXPECT_EQ(tables.Lookup("UI", c.key), c.expected) << c.tag << " " << c.key;
  }
}

TEST(MemoryStringTables, TablesAreSeparateAndLookupsAreCounted) {
  MemoryStringTables tables = Sample();
  EXPECT_EQ(tables.Lookup("Menus", "Title"), "Diary");
  EXPECT_EQ(tables.Lookup("UI", "Title"), "");
  EXPECT_EQ(tables.Lookup("Menus", "String5"), "");
  // The two lookups that found nothing are counted too.
  EXPECT_EQ(tables.LookupCount(), 3);
  tables.SelectLanguage("de");
  EXPECT_EQ(tables.SelectedLanguage(), "de");
}

}  // namespace
