/*
 * Checks the catalogue tables that tie each food to its code, names, panel, parent and value
 * fields. The controller and the test layout are wired from these tables, so a wrong row would
 * show up as a wrong panel or a wrong total. The tests walk the rows and compare them with each
 * other, with the binding table of calculator and with expected runs and exceptions written out
 * here. No engine or screen is needed, and the tests do not depend on each other.
 */
#include "diary/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "diary/calculator.h"

namespace {

// A food's code is its index plus one, and Find must return the table's own entry, not an equal
// one. Codes 0 and 162 lie just outside the range and give null.
TEST(CatalogueTest, CodesRunFromOneTo161WithoutAGap) {
  const auto foods = Catalogue::Foods();
  ASSERT_EQ(foods.size(), 161u);
  for (std::size_t i = 0; i < foods.size(); ++i) {
    EXPECT_EQ(foods[i].code, static_cast<int>(i) + 1);
    EXPECT_EQ(Catalogue::Find(foods[i].code), &foods[i]);
  }
  EXPECT_EQ(Catalogue::Find(0), nullptr);
  EXPECT_EQ(Catalogue::Find(162), nullptr);
}

// Names of foods and openers share one set, because objects and operations are looked up by name
// and a repeated one would be ambiguous. Two foods sharing an amount or protein pointer would
// overwrite each other's values.
TEST(CatalogueTest, EveryNameIsUniqueAndEveryFieldIsItsOwn) {
  std::set<std::string> names;
  std::set<const float*> values;
  auto unique = [&names](const std::string& name) {
    EXPECT_TRUE(names.insert(name).second) << name << " is used twice";
  };
  for (const FoodEntry& food : Catalogue::Foods()) {
    for (const char* name : {food.stem, food.inputName, food.textName, food.amountName,
                             food.proteinName, food.panelName, food.converterName}) {
      unique(name);
    }
    EXPECT_TRUE(values.insert(food.amount).second);
    EXPECT_TRUE(values.insert(food.protein).second);
  }
  for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
    unique(opener.name);
  }
  // Panels get a set of their own, since the food panels' names are already in the first one.
  std::set<std::string> panels;
  for (const PanelEntry& panel : Catalogue::Panels()) {
    EXPECT_TRUE(panels.insert(panel.name).second) << panel.name;
  }
  EXPECT_EQ(panels.size(), 181u);
  EXPECT_EQ(Catalogue::PanelsBackHides().size(), 178u);
  // Every operation a button can name is one entry of the binding table.
  const auto& operations = calculator::Operations();
  for (const FoodEntry& food : Catalogue::Foods()) {
    EXPECT_TRUE(operations.count(food.converterName)) << food.converterName;
  }
  for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
    EXPECT_TRUE(operations.count(opener.name)) << opener.name;
  }
}

// canvasGrains holds two separate runs, 36 to 37 and 51 to 54, so a parent cannot be reduced to
// one first and last code. The covered count catches a run left out of this list.
TEST(CatalogueTest, ParentsHoldTheirRunsOfCodes) {
  struct Run {
    const char* parent;
    int first;
    int last;
  };
  const Run runs[] = {
      {"canvasMeat", 1, 13},         {"canvasFruit", 14, 26},     {"canvasRice", 27, 35},
      {"canvasGrains", 36, 37},      {"canvasBread", 38, 50},     {"canvasGrains", 51, 54},
      {"canvasMilk", 55, 63},        {"canvasCheese", 64, 79},    {"canvasYogurt", 80, 90},
      {"canvasVegetables", 91, 110}, {"canvasLentils", 111, 115}, {"canvasBeans", 116, 127},
      {"canvasFish", 128, 141},      {"canvasNuts", 142, 153},    {"canvasEggs", 154, 161}};
  int covered = 0;
  for (const Run& run : runs) {
    for (int code = run.first; code <= run.last; ++code) {
      EXPECT_STREQ(Catalogue::Find(code)->parentName, run.parent) << code;
      ++covered;
    }
  }
  EXPECT_EQ(covered, Catalogue::kFoodCount);
}

TEST(CatalogueTest, UnitsAndLabelsAgree) {
  for (const FoodEntry& food : Catalogue::Foods()) {
    const bool milk = food.code >= 55 && food.code <= 63;
    EXPECT_EQ(food.unit == FoodUnit::Millilitres, milk) << food.code;
    // Chicken has no label, and building a std::string from null is undefined, so it must leave
    // the loop here, after its unit has been checked.
    if (food.code == 1) {
      EXPECT_EQ(food.label, nullptr);
      continue;
    }
    const std::string label = food.label;
    EXPECT_EQ(label.substr(0, 6), milk ? "ml of " : "gr of ") << label;
    EXPECT_EQ(label.back(), '=') << label;
    EXPECT_GT(food.factor, 0.0f);
    EXPECT_LT(food.factor, 1.0f);
  }
  EXPECT_EQ(Catalogue::DisplayName(*Catalogue::Find(1)), "Chicken");
  EXPECT_EQ(Catalogue::DisplayName(*Catalogue::Find(70)), "Parmigiano-Reggiano");
  EXPECT_EQ(Catalogue::DisplayName(*Catalogue::Find(55)), "Cows Milk");
}

// By the rule, the opener of canvasPork is CanvasPork: substr(6) drops "canvas" and the capital
// form is put in front. Names that differ are listed with their panels. Chicken and beef each have
// a second opener, so 161 panels have 163 openers.
TEST(CatalogueTest, OpenersFollowTheNamingRuleOrAreTheKnownExceptions) {
  const std::map<std::string, std::string> irregular = {
      {"CanvasBeef", "canvasbeef"},
      {"CanvasWildBoar", "canvasWildboar"},
      {"CanvasWatermelon", "canvasWatermelons"},
      {"CanvasRye", "canvasRyeBread"},
      {"CanvasSourdough", "canvasSourDoughBread"},
      {"CanvasMultigrain", "canvasMultigrainBread"},
      {"CanvasCowsMilk", "canvasCowMilk"},
      {"CanvasParm", "canvasParmigiano"},
      {"CanvasCowsMilkYogurt", "canvasCowsMilkY"},
      {"CanvasGoatsMilkYogurt", "canvasGoatsMilkY"},
      {"chickenButton", "canvasChicken"},
      {"beefButton", "canvasbeef"}};
  std::map<std::string, int> openersPerPanel;
  std::map<std::string, std::string> parentOf;
  for (const FoodEntry& food : Catalogue::Foods()) {
    parentOf[food.panelName] = food.parentName;
  }
  for (const FoodOpenerEntry& opener : Catalogue::FoodOpeners()) {
    const std::string name = opener.name;
    const std::string panel = opener.panelName;
    auto exception = irregular.find(name);
    if (exception != irregular.end()) {
      EXPECT_EQ(panel, exception->second) << name;
    } else {
      EXPECT_EQ(name, "Canvas" + panel.substr(6)) << name;
    }
    // Stops before parentOf[panel], which would insert an empty parent for an unknown panel.
    ASSERT_TRUE(parentOf.count(panel)) << panel;
    EXPECT_EQ(opener.parentName, parentOf[panel]) << name;
    ++openersPerPanel[panel];
  }
  EXPECT_EQ(openersPerPanel.size(), 161u);
  for (const auto& [panel, count] : openersPerPanel) {
    EXPECT_EQ(count, panel == "canvasChicken" || panel == "canvasbeef" ? 2 : 1) << panel;
  }
}

}  // namespace
