/*
 * Checks how a food code becomes a text key and how a list entry's label is rewritten in the
 * selected language. The component reads the food values and string tables during its first
 * activation and writes the line once. Each test therefore sets codes, amounts and language before
 * the frame that activates it. The amounts are class-wide and have to be put back after a test.
 */
#include "texts/localization_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "diary/calculator.h"
#include "platform/engine/engine.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/numbers/locale_numbers.h"
#include "platform/ui/label.h"

namespace {

// From code 2 on, the key number is the code plus 2, so 55 gives String57 and 161 gives String163;
// code 1 keeps String1. Codes outside 1 to 161 give no key.
TEST(LocalizationTextKeyTest, FoodCodesMapToTheirKeys) {
  const struct {
    int code;
    std::optional<std::string> key;
  } cases[] = {{1, "String1"},     {2, "String4"},    {3, "String5"},      {55, "String57"},
               {161, "String163"}, {0, std::nullopt}, {162, std::nullopt}, {-1, std::nullopt}};
  for (const auto& test : cases) {
    EXPECT_EQ(localizationText::FoodKey(test.code), test.key) << test.code;
  }
  // String2 and String3 are skipped by that shift. String3 holds the protein words shared by the
  // lines, so a food mapped to it would show the wrong text.
  for (int code = 1; code <= 161; ++code) {
    const std::string key = *localizationText::FoodKey(code);
    EXPECT_NE(key, "String2");
    EXPECT_NE(key, "String3");
  }
}

class LocalizationTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.GetServices().strings = &strings;
    engine.GetServices().numbers = &numbers;
    // The root texts are what the tests see when no language is selected. String5 is the key of
    // food code 3.
    strings.Put("root", "UI", "String3", "gr of proteins");
    strings.Put("root", "UI", "String5", "gr of Pork");
    strings.Put("el", "UI", "String3", "γρ. πρωτεΐνης");
    strings.Put("el", "UI", "String5", "γρ. χοιρινό");
    calculator::porkGrams = 150;
    calculator::porkProteins = 40.5f;
    entry = engine.CreateObject("listItem");
    label = engine.CreateObject("nameText", entry)->AddComponent<Label>();
    // A marker text: finding it unchanged proves that the component has not written.
    label->SetText("composed");
  }
  void TearDown() override {
    calculator::t = 0;
    calculator::porkGrams = 0;
    calculator::porkProteins = 0;
  }

  // Adds the component, as the template does, and runs its first activation.
  localizationText* Attach(GameObject* object, Label* text) {
    auto* component = object->AddComponent<localizationText>();
    // The label must be linked before the frame below, because that frame runs the activation that
    // writes to it.
    component->text = text;
    engine.RunFrame(Engine::kFixedStep);
    return component;
  }

  Engine engine;
  MemoryStringTables strings;
  LocaleNumbers numbers{"en"};
  GameObject* entry = nullptr;
  Label* label = nullptr;
};

TEST_F(LocalizationTextTest, CodeOutsideTheCatalogueKeepsTheComposedLine) {
  for (int code : {0, 162, -4}) {
    calculator::t = code;
    // Taken before each attempt, so an equal count afterwards shows that no text was even looked
    // up.
    const int lookups = strings.LookupCount();
    Attach(entry, label);
    EXPECT_EQ(label->Text(), "composed") << code;
    EXPECT_EQ(strings.LookupCount(), lookups) << code;
  }
}

TEST_F(LocalizationTextTest, FirstActivationWritesTheLineOnceInTheSelectedLanguage) {
  strings.SelectLanguage("el");
  calculator::t = 3;
  Attach(entry, label);
  // The line is grams, food words, an equals sign, protein amount and protein words, with no
  // spaces added between them.
  EXPECT_EQ(label->Text(), "150γρ. χοιρινό=40.5γρ. πρωτεΐνης");
  // Later changes of the food values, the code or the language leave it alone.
  calculator::porkGrams = 1;
  strings.SelectLanguage("en");
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(label->Text(), "150γρ. χοιρινό=40.5γρ. πρωτεΐνης");
}

TEST_F(LocalizationTextTest, MissingTextsCountAsEmpty) {
  calculator::t = 4;  // lamb: no food words in these tables
  calculator::lampGrams = 2;
  calculator::lampProteins = 0.5f;
  Attach(entry, label);
  EXPECT_EQ(label->Text(), "2=0.5gr of proteins");
  // TearDown resets the pork values but not these, so the test clears them itself.
  calculator::lampGrams = 0;
  calculator::lampProteins = 0;
}

TEST_F(LocalizationTextTest, ClonesRewriteTheirOwnLabel) {
  calculator::t = 3;
  Attach(entry, label);
  calculator::porkGrams = 50;
  calculator::porkProteins = 13.5f;
  // The clone has its own first activation, so it writes the new amounts to its own label. The
  // original has already written and keeps 150 and 40.5 through the same frame.
  GameObject* clone = engine.Instantiate(*entry, nullptr);
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(clone->GetComponentInChildren<Label>()->Text(), "50gr of Pork=13.5gr of proteins");
  EXPECT_EQ(label->Text(), "150gr of Pork=40.5gr of proteins");
}

}  // namespace
