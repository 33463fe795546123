/*
 * Checks the chicken converter through a real scene change: the typed amount sets its own grams
 * and proteins, and the result line goes into the class-wide fields of beefScript. Those fields
 * outlive scene loads, so a converter that leaves them alone shows the previous converter's line.
 */
#include "scene/input_field_manager.h"

#include <gmock/gmock.h>

#include "scene/scene_converter_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(SceneConverterTest, ChickenConvertsIntoTheSharedLine) {
  struct Conversion {
    const char* typed;
    float grams;
    float proteins;
    const char* items;
  };
  // The factor is 0.31 per gram, so 150 gives 46.5. A negative amount is converted like any other,
  // and each result replaces the line before it.
  const std::vector<Conversion> cases = {
      {"150", 150, 46.5f, "Chicken:46.5"},
      {"-10", -10, -3.1f, "Chicken:-3.1"},
      {"1", 1, 0.31f, "Chicken:0.31"},
  };
  for (const Conversion& c : cases) {
    // Needed in each row, because a conversion ends in proteinsOfTheDay, where there is no
    // converter to find.
    Enter("CHICKEN");
    Convert<InputFieldManager>(c.typed);
    EXPECT_EQ(InputFieldManager::grams, c.grams) << c.typed;
    EXPECT_EQ(InputFieldManager::proteins, c.proteins) << c.typed;
    EXPECT_EQ(beefScript::items, c.items) << c.typed;
    EXPECT_TRUE(beefScript::instant) << c.typed;
    EXPECT_EQ(beefScript::grams, 0) << c.typed;
    EXPECT_EQ(engine.ActiveSceneName(), "proteinsOfTheDay") << c.typed;
  }
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SceneConverterTest, ChickenEmptyInputKeepsTheBeefLine) {
  Enter("BEEF");
  Convert<beefScript>("100");
  Enter("CHICKEN");
  // A value other than 0, so the check below proves that empty input resets it.
  InputFieldManager::grams = 3;
  Convert<InputFieldManager>("");
  EXPECT_EQ(InputFieldManager::grams, 0);
  EXPECT_EQ(InputFieldManager::proteins, 0);
  EXPECT_EQ(beefScript::items, "BEEF:20");
  EXPECT_FALSE(beefScript::instant);
  EXPECT_EQ(beefScript::grams, 100);
  EXPECT_EQ(engine.ActiveSceneName(), "proteinsOfTheDay");
  EXPECT_THAT(log.Lines(), ElementsAre("log: den douleuei"));
}

}  // namespace
