/*
 * Checks how a screen's text is chosen and filled. A key is looked up in the Screens table for the
 * selected language, then in root, then in the English built into the program; a key found nowhere
 * gives an empty text and a line in the log. The fixture hands in-memory tables to an engine
 * through its services, and the tests change the language, the tables or the number format there
 * between calls.
 */
#include "app/screen_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ads/log_capture.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/numbers/locale_numbers.h"

namespace {

class ScreenTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strings.Put("root", "Screens", "addFood", "Add food (table)");
    strings.Put("el", "Screens", "addFood", "Προσθήκη τροφής");
    strings.Put("de", "Screens", "proteinPer100g", "{0} g Protein pro 100 g");
    strings.Put("de", "Screens", "exampleNumber", "z. B. {0}");
    // Another table's entry of the same name must not leak onto the screens.
    strings.Put("el", "UI", "quit", "λάθος πίνακας");
    engine.GetServices().strings = &strings;
  }

  LogCapture log;
  Engine engine;
  MemoryStringTables strings;
};

TEST_F(ScreenTextTest, LooksUpTheScreensTableInTheSelectedLanguageOnEveryCall) {
  strings.SelectLanguage("el_GR");
  EXPECT_EQ(ScreenText(engine, "addFood"), "Προσθήκη τροφής");
  strings.SelectLanguage("fr");
  // French has no entry here, so root answers. Its "(table)" tells it from the built-in "Add
  // food", which appears once the tables are taken away.
  EXPECT_EQ(ScreenText(engine, "addFood"), "Add food (table)");
  strings.SelectLanguage("el");
  EXPECT_EQ(ScreenText(engine, "addFood"), "Προσθήκη τροφής");
}

TEST_F(ScreenTextTest, AKeyTheTablesLackFallsBackToTheBuiltInEnglish) {
  strings.SelectLanguage("el");
  EXPECT_EQ(ScreenText(engine, "quit"), "Quit");
  EXPECT_EQ(ScreenText(engine, "food3"), "Pork");
  engine.GetServices().strings = nullptr;
  EXPECT_EQ(ScreenText(engine, "addFood"), "Add food");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ScreenTextTest, AnUnknownKeyGivesNoTextAndAnErrorLine) {
  EXPECT_EQ(ScreenText(engine, "noSuchKey"), "");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"error: no screen text 'noSuchKey'"});
}

TEST_F(ScreenTextTest, TheNumberSlotIsFilledInTheUsersNotation) {
  strings.SelectLanguage("de");
  LocaleNumbers german("de");
  engine.GetServices().numbers = &german;
  EXPECT_EQ(ScreenText(engine, "proteinPer100g", 31), "31 g Protein pro 100 g");
  EXPECT_EQ(ScreenText(engine, "exampleNumber", 2.5f), "z. B. 2,5");
  // A text without a slot is left as it is.
  EXPECT_EQ(ScreenText(engine, "food3", 7), "Pork");
  engine.GetServices().numbers = nullptr;
  // Neither English nor root has this key in the fixture, so the built-in text answers, and with
  // no number format set the decimal point stays.
  strings.SelectLanguage("en");
  EXPECT_EQ(ScreenText(engine, "exampleNumber", 2.5f), "e.g. 2.5");
}

// Exports name a line's food by its English name, and imports find the food by it again.
TEST(EnglishFoodNamesTest, EveryCatalogueFoodHasItsOwnEnglishName) {
  const std::vector<std::string>& names = EnglishFoodNames();
  ASSERT_EQ(names.size(), 161u);
  // The index is the key's number less one: food3 is Pork, and Pork stands at index 2.
  EXPECT_EQ(names[2], "Pork");
  EXPECT_EQ(names[54], "Cow's milk");
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size());
  EXPECT_EQ(distinct.count(""), 0u);
}

}  // namespace
