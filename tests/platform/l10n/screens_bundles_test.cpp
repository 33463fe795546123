// Checks the compiled "Screens" bundles: every language carries exactly the English keys
// with no empty text, number slots ({0}, {1}, ...) survive translation, the English food names are
// the catalogue's label names in sentence case or deliberately corrected, translated food names are
// plain capitalised names, and the English copy compiled into the program matches the English
// bundle.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <cctype>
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
        // A translation that drops or doubles a slot would show a wrong or no number.
        for (char digit = '0'; digit <= '9'; ++digit) {
          const std::string slotText = std::string("{") + digit + "}";
          const bool slotInEnglish = english->second.find(slotText) != std::string::npos;
          const auto slot = text.find(slotText);
          EXPECT_EQ(slot != std::string::npos, slotInEnglish) << language << " " << key;
          if (slot != std::string::npos) {
            EXPECT_EQ(text.find(slotText, slot + 1), std::string::npos) << language << " " << key;
          }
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

// The diary's lines keep the catalogue's label texts as they are; the names on the tiles and
// titles are those labels in sentence case, with the labels' misspellings and clumsy wordings
// corrected. Every correction is listed here and every one is used.
const std::map<std::string, std::string>& CorrectedFoodNames() {
  static const std::map<std::string, std::string> names = {
      {"BEEF", "Beef"},
      {"Lamp", "Lamb"},
      {"Wildboar", "Wild boar"},
      {"Arborio", "Arborio rice"},
      {"Basmati", "Basmati rice"},
      {"Long Grain Rice", "Long-grain rice"},
      {"Wholewheat Bread", "Whole wheat bread"},
      {"Baguette Bread", "Baguette"},
      {"Ciabatta Bread", "Ciabatta"},
      {"Pumpernickel Bread", "Pumpernickel"},
      {"Challah Bread", "Challah"},
      {"Cereals", "Breakfast cereal"},
      {"Cows Milk", "Cow's milk"},
      {"Goat Milk", "Goat's milk"},
      {"Chevre", "Ch\xC3\xA8vre"},
      {"Cows Milk Yogurt", "Cow's milk yogurt"},
      {"Goats Milk Yogurt", "Goat's milk yogurt"},
      {"Sheeps Milk Yogurt", "Sheep's milk yogurt"},
      {"Iceladic Yogurt", "Icelandic yogurt"},
      {"Kefir Yogurt", "Kefir"},
      {"Brussel Sprouts", "Brussels sprouts"},
      {"Black Eyed Beans", "Black-eyed beans"},
      {"Bass", "Sea bass"},
      {"Shrimps", "Shrimp"},
      {"Crabs", "Crab"},
      {"Macadamias", "Macadamia nuts"},
      {"Coconuts", "Coconut"},
      {"Caviar Eggs", "Caviar"},
  };
  return names;
}

// The label's name in sentence case: every word after the first lowered, but for the proper
// names inside a name ("Monterey Jack").
std::string SentenceCase(const std::string& name) {
  std::istringstream words(name);
  std::string word;
  std::string result;
  while (words >> word) {
    if (!result.empty() && word != "Jack") {
      word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    }
    result += (result.empty() ? "" : " ") + word;
  }
  return result;
}

TEST(ScreensBundles, EnglishFoodNamesAreTheCatalogueLabelsInSentenceCaseOrCorrected) {
  const auto root = ReadBundle("Screens", "root");
  std::set<std::string> used;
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
    std::string expected = SentenceCase(name);
    if (const auto corrected = CorrectedFoodNames().find(name);
        corrected != CorrectedFoodNames().end()) {
      expected = corrected->second;
      used.insert(name);
    }
    EXPECT_EQ(root.at(FoodKey(foodCode)), expected) << "food " << foodCode << ", label " << name;
    ++checked;
  }
  EXPECT_EQ(checked, kFoodCount);
  EXPECT_EQ(used.size(), CorrectedFoodNames().size()) << "a correction for a name no label has";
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
