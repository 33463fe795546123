/*
 * Checks the beef converter by entering its scene, converting a typed text and comparing the
 * static fields of beefScript, the active scene and the log. Those fields outlive a scene change,
 * so several tests depend on what an earlier conversion left behind, and the last one shows that
 * the chicken converter writes to some of them too.
 */
#include "scene/beef_script.h"

#include <gmock/gmock.h>

#include "scene/scene_converter_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Conversion {
  const char* typed;
  float grams;
  float proteins;
  const char* items;
};

TEST_F(SceneConverterTest, BeefConvertsPublishesAndMovesOn) {
  // The proteins are a fifth of the grams, so 33 gives 6.6. The floats are compared exactly, so
  // even a change in how the product is rounded can fail a case. Negative amounts and surrounding
  // spaces are accepted.
  const std::vector<Conversion> cases = {
      {"100", 100, 20, "BEEF:20"},
      {"-50", -50, -10, "BEEF:-10"},
      {"0.5", 0.5f, 0.1f, "BEEF:0.1"},
      {" 33 ", 33, 6.6f, "BEEF:6.6"},
  };
  for (const Conversion& c : cases) {
    Enter("BEEF");
    EXPECT_FALSE(beefScript::instant) << c.typed;
    Convert<beefScript>(c.typed);
    EXPECT_EQ(beefScript::grams, c.grams) << c.typed;
    EXPECT_EQ(beefScript::Beefproteins, c.proteins) << c.typed;
    EXPECT_EQ(beefScript::items, c.items) << c.typed;
    EXPECT_TRUE(beefScript::instant) << c.typed;
    EXPECT_EQ(engine.ActiveSceneName(), "proteinsOfTheDay") << c.typed;
  }
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SceneConverterTest, BeefTextThatIsNoNumberZeroesGramsOnlyAndStillMovesOn) {
  Enter("BEEF");
  Convert<beefScript>("100");
  // A number followed by other text is refused as a whole, so 12kg does not count as 12, and 1e39
  // is beyond the largest float, about 3.4e38. Each refusal logs one line and leaves items at the
  // 100 gram result.
  for (const char* typed : {"", "abc", "12kg", "1e39"}) {
    Enter("BEEF");
    beefScript::instant = true;  // as left by the conversion before entering again
    Convert<beefScript>(typed);
    EXPECT_EQ(beefScript::grams, 0) << typed;
    EXPECT_EQ(beefScript::Beefproteins, 0) << typed;
    EXPECT_EQ(beefScript::items, "BEEF:20") << typed;
    EXPECT_TRUE(beefScript::instant) << typed;
    EXPECT_EQ(engine.ActiveSceneName(), "proteinsOfTheDay") << typed;
  }
  EXPECT_THAT(log.Lines(), ElementsAre("log: den douleuei", "log: den douleuei",
                                       "log: den douleuei", "log: den douleuei"));
}

TEST_F(SceneConverterTest, BeefReadsAndShowsNumbersInTheLocale) {
  LocaleNumbers german("de");
  engine.GetServices().numbers = &german;
  Enter("BEEF");
  Convert<beefScript>("12,5");
  EXPECT_EQ(beefScript::grams, 12.5f);
  EXPECT_EQ(beefScript::items, "BEEF:2,5");
}

TEST_F(SceneConverterTest, BeefWithoutItsFieldEndsBeforeChangingAnything) {
  Enter("BEEF");
  engine.FindComponents<beefScript>().at(0)->inputField = nullptr;
  // A value that no conversion here would produce, so an early write to grams would show.
  beefScript::grams = 7;
  Convert<beefScript>("100");
  EXPECT_EQ(beefScript::grams, 7);
  EXPECT_EQ(beefScript::items, "");
  EXPECT_EQ(engine.ActiveSceneName(), "BEEF");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_THAT(log.Lines()[0], HasSubstr("'inputField' is not set"));
}

TEST_F(SceneConverterTest, EnteringAConverterClearsTheResultsButNotGramsOrTheLine) {
  Enter("CHICKEN");
  Convert<InputFieldManager>("150");
  ASSERT_TRUE(beefScript::instant);
  // Set by hand so that the zero expected after entering BEEF can only come from the reset.
  beefScript::Beefproteins = 9;
  Enter("BEEF");
  EXPECT_FALSE(beefScript::instant);
  EXPECT_EQ(InputFieldManager::proteins, 0);
  EXPECT_EQ(beefScript::Beefproteins, 0);
  EXPECT_EQ(InputFieldManager::grams, 150);
  EXPECT_EQ(beefScript::items, "Chicken:46.5");
}

}  // namespace
