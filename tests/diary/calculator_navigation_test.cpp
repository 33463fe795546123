/*
 * Presses the calculator's operations by name and compares the visible panels before and after.
 * Each case first sets the panels directly through the engine, so it does not depend on the route
 * a user would take to get there. The catalogue supplies the panels, food openers and converters,
 * so entries added there are covered by the loops. Other tests follow a converted amount into the
 * diary, a Back that fails half way, and typed text that outlives its panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diary/calculator.h"
#include "diary/diary_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class CalculatorNavigationTest : public DiaryFixture {
 protected:
  // Hides every panel in the catalogue before showing the given ones, so nothing is left over from
  // the previous case. Each name must belong to an object in the engine, since the result of Find
  // is used unchecked.
  void ShowOnly(const Lines& panels) {
    for (const PanelEntry& entry : Catalogue::Panels()) {
      engine.Find(entry.name)->SetActive(false);
    }
    for (const std::string& name : panels) {
      engine.Find(name)->SetActive(true);
    }
  }
  // Looks the method up by name, and at() throws for a name that is not registered. The call goes
  // through the engine's Invoke, and the test with an unset panel finds its failure in Errors()
  // afterwards.
  void Press(const std::string& operation) {
    calculator* target = c;
    const auto method = calculator::Operations().at(operation);
    engine.Invoke(operation, [target, method] { (target->*method)(); });
  }
};

struct NavigationCase {
  const char* operation;
  Lines before;
  Lines after;
};

TEST_F(CalculatorNavigationTest, OperationsShowAndHideTheirPanels) {
  const NavigationCase cases[] = {
      {"DailyProteins", {"firstCanvas"}, {"canvasCalc"}},
      {"FoodSelection", {"firstCanvas"}, {"canvasFoodCategories"}},
      {"FirstScene", {"canvasFoodCategories"}, {"firstCanvas"}},
      {"CanvasAddYourFood", {"canvasFoodCategories"}, {"canvasAddYourFood"}},
      {"CanvasMeat", {"canvasFoodCategories"}, {"canvasMeat"}},
      {"CanvasEggs", {"canvasFoodCategories"}, {"canvasEggs"}},
      {"CanvasRice", {"canvasGrains"}, {"canvasRice"}},
      {"CanvasBread", {"canvasGrains"}, {"canvasBread"}},
      {"CanvasCheese", {"canvasDairy"}, {"canvasCheese"}},
      {"CanvasLentils", {"canvasLegumes"}, {"canvasLentils"}},
      {"chickenButton", {"canvasMeat"}, {"canvasChicken"}},
      {"CanvasChicken", {"canvasMeat"}, {"canvasChicken"}},
      {"back", {"canvasCalc"}, {"firstCanvas"}},
      {"allmhden", {"canvasCalc"}, {"firstCanvas"}},
      // Back returns to the chooser from any depth and leaves the main and diary panels.
      {"Back",
       {"firstCanvas", "canvasCalc", "canvasGrains", "canvasRice", "canvasArborio"},
       {"firstCanvas", "canvasCalc", "canvasFoodCategories"}},
      {"Back", {"canvasAddYourFood"}, {"canvasFoodCategories"}},
  };
  Build();
  Frame();
  for (const NavigationCase& test : cases) {
    SCOPED_TRACE(test.operation);
    ShowOnly(test.before);
    Press(test.operation);
    EXPECT_EQ(Shown(), test.after);
    Press(test.operation);  // twice is the same as once
    EXPECT_EQ(Shown(), test.after);
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CalculatorNavigationTest, EveryFoodOpenerShowsItsPanelAndHidesItsParent) {
  Build();
  Frame();
  for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
    SCOPED_TRACE(opener.name);
    // The diary panel is switched on as well, to show that an opener hides its parent and nothing
    // else.
    ShowOnly({opener.parentName, "canvasCalc"});
    Press(opener.name);
    EXPECT_EQ(Shown(), (Lines{"canvasCalc", opener.panelName}));
  }
}

TEST_F(CalculatorNavigationTest, EveryConverterAddsItsOwnFoodsLine) {
  Build();
  Frame();
  for (const FoodEntry& food : Catalogue::Foods()) {
    SCOPED_TRACE(food.converterName);
    ShowOnly({food.panelName});
    Type(food.inputName, "100");
    Press(food.converterName);
    // A food without a label in the catalogue uses the chicken text. With a factor of 0.27, the
    // typed 100 would give a line ending in "27gr of proteins".
    const std::string label = food.label ? food.label : "gr of Chicken=";
    EXPECT_EQ(c->listitems, "100" + label + numbers.Format(100 * food.factor) + "gr of proteins");
    EXPECT_EQ(calculator::t, food.code);
    EXPECT_EQ(*food.amount, 100.0f);
    EXPECT_EQ(Shown(), Lines{"canvasCalc"});
    Frame();
    Press("back");
  }
  // The diary is not cleared between foods, so every converter adds one line to the same list and
  // the saved count reaches 161.
  EXPECT_EQ(Entries().size(), 161u);
  EXPECT_EQ(prefs.GetInt("Count"), 161);
}

// Building without the rice panel makes Back fail when it gets to it. The chooser is already
// visible by then, so it is shown before that step, and what was hidden earlier stays hidden.
TEST_F(CalculatorNavigationTest, UnsetPanelEndsBackAtThatStep) {
  Build("canvasRice");
  Frame();
  ShowOnly({"canvasMeat", "canvasBread"});
  Press("Back");
  // Categories come before sub-categories: the meat panel went, the bread panel stayed.
  EXPECT_EQ(Shown(), (Lines{"canvasFoodCategories", "canvasBread"}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("canvasRice"), std::string::npos);
}

TEST_F(CalculatorNavigationTest, TypedTextSurvivesBack) {
  Build();
  Frame();
  ShowOnly({"canvasPork"});
  // The text is not a plain number, so finding it unchanged shows that hiding and reopening the
  // panel neither clears nor reformats it.
  Type("porkinputField", "12x");
  Press("Back");
  Press("CanvasMeat");
  Press("CanvasPork");
  EXPECT_EQ(engine.Find("porkinputField")->GetComponent<InputField>()->Text(), "12x");
  EXPECT_EQ(Shown(), Lines{"canvasPork"});
}

TEST_F(CalculatorNavigationTest, QuitAsksTheEngineToEnd) {
  Build();
  Frame();
  EXPECT_FALSE(engine.QuitRequested());
  Press("Quit");
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
