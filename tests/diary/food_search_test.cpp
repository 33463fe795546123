// Finding foods by a few letters: case and accents aside, in the user's language and in
// English, a start of the name before a match inside it, shorter names first, at most as many
// as asked.
#include "diary/food_search.h"

#include <gtest/gtest.h>

namespace {

std::vector<FoodSearch::Food> Greek() {
  return {{1, "Γάλα καρύδας", "Coconut milk"},
          {2, "Αγελαδινό γάλα", "Cow's milk"},
          {3, "Γάλα σόγιας", "Soy milk"},
          {4, "Χοιρινό", "Pork"},
          {5, "Γιαούρτι", "Yogurt"}};
}

TEST(FoodSearchTest, CaseAndAccentsDoNotMatterAndStartsComeFirst) {
  FoodSearch search("el", Greek());
  EXPECT_EQ(search.Find("γαλα", 8), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(search.Find("ΓΆΛΑ", 8), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(search.Find("  γάλα ", 8), (std::vector<int>{3, 1, 2}))
      << "spaces around are no letters";
  EXPECT_EQ(search.Find("γαλα", 2), (std::vector<int>{3, 1}));
}

TEST(FoodSearchTest, EnglishNamesFindTheFoodInAnyLanguage) {
  FoodSearch search("el", Greek());
  EXPECT_EQ(search.Find("pork", 8), std::vector<int>{4});
  // Shorter first by the name shown on the tile, in the user's language.
  EXPECT_EQ(search.Find("MILK", 8), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(search.Find("yog", 8), std::vector<int>{5});
}

TEST(FoodSearchTest, NothingBlankOrUnmatched) {
  FoodSearch search("el", Greek());
  EXPECT_TRUE(search.Find("", 8).empty());
  EXPECT_TRUE(search.Find("   ", 8).empty());
  EXPECT_TRUE(search.Find("xyzzy", 8).empty());
  EXPECT_TRUE(search.Find("γαλα", 0).empty());
}

TEST(FoodSearchTest, EachLanguageComparesItsOwnLetters) {
  FoodSearch german("de", {{1, "Ziegenkäse", "Goat cheese"}, {2, "Käse", "Cheese"}});
  EXPECT_EQ(german.Find("kase", 8), (std::vector<int>{2, 1}));
  FoodSearch french("fr", {{1, "Crème fraîche", "Sour cream"}, {2, "Épinards", "Spinach"}});
  EXPECT_EQ(french.Find("creme", 8), std::vector<int>{1});
  EXPECT_EQ(french.Find("EPINARDS", 8), std::vector<int>{2});
  // Ties of kind and length go by the language's alphabet.
  FoodSearch english("en", {{1, "Pear", "Pear"}, {2, "Peas", "Peas"}, {3, "Peach", "Peach"}});
  EXPECT_EQ(english.Find("pe", 8), (std::vector<int>{1, 2, 3}));
}

}  // namespace
