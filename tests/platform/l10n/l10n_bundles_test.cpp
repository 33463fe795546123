// Checks the compiled "UI" bundles themselves: every language carries exactly the keys the
// app uses, the English root matches the food catalogue, and translations look translated.
#include <gtest/gtest.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "bundle_reader.h"

namespace {

// String1 is chicken, String2 the daily caption, String3 the unit of the total, and String4 to
// String163 are the other 160 foods.
constexpr int kKeyCount = 163;

// Food 1 has key 1 and every later food has its code plus two, because keys 2 and 3 are taken by
// other texts: String5 is food 3 and String163 is food 161. Call it for food keys only; key 3
// would give food 1.
int FoodCodeOfKey(int keyNumber) {
  return keyNumber == 1 ? 1 : keyNumber - 2;
}
bool IsFoodKey(int keyNumber) {
  return keyNumber == 1 || keyNumber >= 4;
}
// These codes belong to String57 to String65, whose amounts are in millilitres instead of grams.
bool IsMilk(int code) {
  return code >= 55 && code <= 63;
}

TEST(L10nBundles, OnlyTheExpectedLanguagesAreCompiled) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(BundlePath("UI"))) {
    found.insert(entry.path().stem().string());
  }
  EXPECT_EQ(found, kBundleLanguages);
}

TEST(L10nBundles, EveryLanguageHasExactlyTheAppKeysAndNoEmptyText) {
  std::set<std::string> expectedKeys;
  for (int i = 1; i <= kKeyCount; ++i) {
    expectedKeys.insert("String" + std::to_string(i));
  }
  for (const std::string& language : kBundleLanguages) {
    const auto entries = ReadBundle("UI", language);
    std::set<std::string> keys;
    for (const auto& [key, text] : entries) {
      keys.insert(key);
      EXPECT_FALSE(text.empty()) << language << " " << key;
    }
    EXPECT_EQ(keys, expectedKeys) << language;
    // The caption keeps its leading space and closing colon in each language, so a translation
    // that trims either one fails.
    const std::string& caption = entries.at("String2");
    EXPECT_EQ(caption.front(), ' ') << language;
    EXPECT_EQ(caption.back(), ':') << language;
  }
}

TEST(L10nBundles, RootIsTheCatalogueLabelsWithoutTheirEqualsSign) {
  const auto root = ReadBundle("UI", "root");
  EXPECT_EQ(root.at("String1"), "gr of Chicken");
  EXPECT_EQ(root.at("String2"), " DAILY PROTEINS:");
  EXPECT_EQ(root.at("String3"), "gr of proteins");

  int checked = 0;
  for (auto [foodCode, label] : CatalogueLabels()) {
    // Chicken's catalogue label isn't compared; its text was checked by hand above.
    if (foodCode == 1) {
      continue;
    }
    // Checked before the cut below, which would otherwise drop a real letter. The loop holds a
    // copy of the label, so it may be shortened.
    ASSERT_EQ(label.back(), '=') << label;
    label.pop_back();
    EXPECT_EQ(root.at("String" + std::to_string(foodCode + 2)), label) << "food " << foodCode;
    ++checked;
  }
  // All 161 foods but chicken; a catalogue that couldn't be read would leave this at 0 instead of
  // passing unnoticed.
  EXPECT_EQ(checked, 160);
}

TEST(L10nBundles, TranslationsUseTheirOwnUnitsAndDifferFromEnglish) {
  // The space after the unit matters: "g " doesn't match the English "gr of". Root is left out, as
  // it is what the others are compared with.
  const std::map<std::string, std::string> gramUnit = {{"el", "γρ. "}, {"de", "g "}, {"fr", "g "},
                                                       {"es", "g "},   {"it", "g "}, {"pt", "g "}};
  const auto root = ReadBundle("UI", "root");
  for (const auto& [language, grams] : gramUnit) {
    const auto entries = ReadBundle("UI", language);
    std::set<std::string> distinct;
    for (int i = 1; i <= kKeyCount; ++i) {
      const std::string key = "String" + std::to_string(i);
      const std::string& text = entries.at(key);
      EXPECT_NE(text, root.at(key)) << language << " " << key;
      distinct.insert(text);
      if (i == 3 || IsFoodKey(i)) {
        // The food test comes first because key 3, the total, has no food code and is always in
        // grams.
        const std::string unit = IsFoodKey(i) && IsMilk(FoodCodeOfKey(i)) ? "ml " : grams;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind(unit, 0), 0u) << language << " " << key << ": " << text;
      }
    }
    // Each food has a name of its own: no copy-paste slip maps two keys to one text.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kKeyCount)) << language;
  }
}

}  // namespace
