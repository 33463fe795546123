// Checks the compiled "Screens" bundles: every language carries exactly the English keys
// with no empty text, number slots survive translation, the English food names are the ones
// the catalogue's labels give, translated food names are plain capitalised names, and the
// English copy compiled into the program matches the English bundle.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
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

#include "app/screen_texts.h"

#include "bundle_reader.h"

namespace {

constexpr int kFoodCount = 161;

std::string FoodKey(int code) {
  return "food" + std::to_string(code);
}

TEST(ScreensBundles, OnlyTheExpectedLanguagesAreCompiled) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(BundlePath("Screens"))) {
    found.insert(entry.path().stem().string());
  }
  EXPECT_EQ(found, kBundleLanguages);
}

TEST(ScreensBundles, EveryLanguageHasExactlyTheEnglishKeysAndKeepsNumberSlots) {
  const auto root = ReadBundle("Screens", "root");
  ASSERT_FALSE(root.empty());
  for (int code = 1; code <= kFoodCount; ++code) {
    EXPECT_TRUE(root.count(FoodKey(code))) << FoodKey(code);
  }
  for (const std::string& language : kBundleLanguages) {
    const auto entries = ReadBundle("Screens", language);
    std::set<std::string> keys;
    for (const auto& [key, text] : entries) {
      keys.insert(key);
      EXPECT_FALSE(text.empty()) << language << " " << key;
      const auto english = root.find(key);
      if (english != root.end()) {
        // A translation that drops or doubles the slot would show a wrong or no number.
        const bool slotInEnglish = english->second.find("{0}") != std::string::npos;
        const auto slot = text.find("{0}");
        EXPECT_EQ(slot != std::string::npos, slotInEnglish) << language << " " << key;
        if (slot != std::string::npos) {
          EXPECT_EQ(text.find("{0}", slot + 1), std::string::npos) << language << " " << key;
        }
      }
    }
    std::set<std::string> rootKeys;
    for (const auto& [key, text] : root) {
      rootKeys.insert(key);
    }
    EXPECT_EQ(keys, rootKeys) << language;
  }
}

TEST(ScreensBundles, EnglishFoodNamesAreTheCatalogueLabelsWithoutUnitAndConnector) {
  const auto root = ReadBundle("Screens", "root");
  int checked = 0;
  for (auto [foodCode, label] : CatalogueLabels()) {
    // Chicken's line is built from the diary's own word; its name on screen is "Chicken".
    std::string name = "Chicken";
    if (foodCode != 1) {
      const auto of = label.find(" of ");
      ASSERT_NE(of, std::string::npos) << label;
      ASSERT_EQ(label.back(), '=') << label;
      name = label.substr(of + 4, label.size() - of - 5);
    }
    EXPECT_EQ(root.at(FoodKey(foodCode)), name) << "food " << foodCode;
    ++checked;
  }
  EXPECT_EQ(checked, kFoodCount);
}

TEST(ScreensBundles, TranslatedFoodNamesArePlainDistinctCapitalisedNames) {
  for (const std::string& language : kBundleLanguages) {
    if (language == "root") {
      continue;
    }
    const auto entries = ReadBundle("Screens", language);
    std::set<std::string> distinct;
    for (int code = 1; code <= kFoodCount; ++code) {
      const std::string& name = entries.at(FoodKey(code));
      SCOPED_TRACE(language + " " + FoodKey(code) + ": " + name);
      distinct.insert(name);
      const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
      ASSERT_FALSE(text.isEmpty());
      EXPECT_TRUE(u_isupper(text.char32At(0)));
      // The unit belongs to the diary's lines, not to a food's name.
      for (const char* unit : {"g ", "ml ", "γρ. "}) {
        EXPECT_NE(name.rfind(unit, 0), 0u) << unit;
      }
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kFoodCount)) << language;
  }
}

TEST(ScreensBundles, TheProgramsEnglishCopyMatchesTheEnglishBundle) {
  for (const auto& [key, text] : ReadBundle("Screens", "root")) {
    EXPECT_EQ(EnglishScreenText(key), text) << key;
  }
  EXPECT_EQ(EnglishScreenText("noSuchKey"), "");
}

}  // namespace
