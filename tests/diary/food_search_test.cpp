// Finding foods by a few letters: case and accents aside, in the user's language and in
// English, a start of the name before a match inside it, then the catalogue's order, at most as
// many as asked.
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
  // Both names that start with the word first, in the catalogue's order, then the one where it
  // is the second word.
  EXPECT_EQ(search.Find("γαλα", 8), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(search.Find("ΓΆΛΑ", 8), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(search.Find("  γάλα ", 8), (std::vector<int>{1, 3, 2}))
      << "spaces around are no letters";
  EXPECT_EQ(search.Find("γαλα", 2), (std::vector<int>{1, 3}));
}

TEST(FoodSearchTest, EnglishNamesFindTheFoodInAnyLanguage) {
  FoodSearch search("el", Greek());
  EXPECT_EQ(search.Find("pork", 8), std::vector<int>{4});
  // Alike matches (a whole second word of each English name) go by the catalogue's order.
  EXPECT_EQ(search.Find("MILK", 8), (std::vector<int>{1, 2, 3}));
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
  // Ties of kind go by the catalogue's order.
  FoodSearch english("en", {{1, "Pear", "Pear"}, {2, "Peas", "Peas"}, {3, "Peach", "Peach"}});
  EXPECT_EQ(english.Find("pe", 8), (std::vector<int>{1, 2, 3}));
}

// The ranking: foods logged before first (most often, then most recently), then a word that
// starts with the text before a name that only contains it; among those, a match that ends its
// word (a plural's letter aside) before one that runs on into a longer word, then a name that
// starts with the text; then the catalogue's order.
TEST(FoodSearchTest, LoggedFoodsFirstThenWordStartsThenWholeWordsThenStarts) {
  FoodSearch search("en", {{1, "Eggplant", "Eggplant"},
                           {2, "Chicken eggs", "Chicken eggs"},
                           {3, "Emu eggs", "Emu eggs"},
                           {4, "Veggie mix", "Veggie mix"},
                           {5, "Duck-egg custard", "Duck-egg custard"}});
  // The eggs and the custard have the word "egg(s)"; Eggplant only starts with the letters, so it
  // comes after them though its name starts with the text; Veggie mix only holds it.
  EXPECT_EQ(search.Find("egg", 8), (std::vector<int>{2, 3, 5, 1, 4}));
  search.SetUse(3, {1, 10});
  EXPECT_EQ(search.Find("egg", 8), (std::vector<int>{3, 2, 5, 1, 4}));
  // More often beats more recently; equally often, the more recent first.
  search.SetUse(4, {3, 5});
  search.SetUse(1, {1, 11});
  EXPECT_EQ(search.Find("egg", 8), (std::vector<int>{4, 1, 3, 2, 5}));
  EXPECT_EQ(search.Find("egg", 2), (std::vector<int>{4, 1}));
}

TEST(FoodSearchTest, OwnFoodsAreFoundByNameBesideTheCatalogues) {
  FoodSearch search("de", {{1, "Hühnereier", "Chicken eggs"}, {2, "Emueier", "Emu eggs"}});
  search.SetOwnFoods({{"Eiweißshake \"Vanille\"", {}},
                      {"שייק חלבון", {}},
                      {"Cafe\u0301 au lait \U0001F95B", {2, 7}}});
  using Found = FoodSearch::Found;
  // "eier" ends both words: the catalogue's first egg comes first, not the shorter name.
  EXPECT_EQ(search.FindFoods("eier", 8),
            (std::vector<Found>{{1, FoodSearch::kNotOwn}, {2, FoodSearch::kNotOwn}}));
  EXPECT_EQ(search.FindFoods("EIWEISS", 8), (std::vector<Found>{{0, 0}}));
  EXPECT_EQ(search.FindFoods("\"vanille", 8), (std::vector<Found>{{0, 0}}));
  EXPECT_EQ(search.FindFoods("חלבון", 8), (std::vector<Found>{{0, 1}}));
  // Accents aside, as for the catalogue's names; logged before, so ahead of the eggs.
  EXPECT_EQ(search.FindFoods("cafe", 8), (std::vector<Found>{{0, 2}}));
  EXPECT_EQ(search.FindFoods("e", 2), (std::vector<Found>{{0, 2}, {2, FoodSearch::kNotOwn}}));
  // Set again, the list replaces the one before.
  search.SetOwnFoods({});
  EXPECT_TRUE(search.FindFoods("cafe", 8).empty());
  EXPECT_EQ(search.Find("e", 8), (std::vector<int>{2, 1}));
}

}  // namespace
