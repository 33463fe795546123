/*
 * Checks a carousel that shows one child of its holder at a time and switches its two buttons on
 * and off at the ends. Each case builds a small scene in its own engine, applies a list of steps
 * through ChangeFood and compares the visible children, both buttons and the index after the last
 * step.
 */
#include "scene/food_selection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/ads/log_capture.h"
#include "platform/engine/engine.h"

namespace {

using ::testing::HasSubstr;

struct Carousel {
  GameObject* holder = nullptr;
  FoodSelection* selection = nullptr;
  Button* previous = nullptr;
  Button* next = nullptr;
};

// Builds the carousel as a scene does, so its creation runs once the layout is complete.
Carousel Build(Engine& engine, int children, bool wireButtons = true) {
  Carousel built;
  // The builder captures locals of this function by reference, so the scene has to be loaded
  // before Build returns and must not be loaded again later.
  engine.Scenes().Add("Featured", [&](Engine& e) {
    built.holder = e.CreateObject("featuredFoods");
    for (int i = 0; i < children; ++i) {
      e.CreateObject("food" + std::to_string(i), built.holder);
    }
    built.previous = e.CreateObject("previous")->AddComponent<Button>();
    built.next = e.CreateObject("next")->AddComponent<Button>();
    built.selection = built.holder->AddComponent<FoodSelection>();
    if (wireButtons) {
      built.selection->previous = built.previous;
      built.selection->next = built.next;
    }
  });
  engine.LoadSceneNow("Featured");
  return built;
}

// One digit for each child in order, so 010 means that only the second of three is active.
std::string ShownChildren(const GameObject* holder) {
  std::string shown;
  for (const auto& child : holder->Children()) {
    shown += child->ActiveSelf() ? '1' : '0';
  }
  return shown;
}

struct Case {
  const char* name;
  int children;
  std::vector<int> steps;
  std::string shown;
  bool previous;
  bool next;
  int current;
};

TEST(FoodSelectionTest, PagesAndGatesTheButtons) {
  // Steps are added to the index without clamping. The previous button is off only at index 0 and
  // the next button only at the index of the last child, so an index outside the range hides every
  // child but leaves both buttons on. With no children the last index would be -1, which 0 does
  // not equal, so next stays on. INT_MAX plus 1 is expected to wrap to INT_MIN.
  const std::vector<Case> cases = {
      {"three, just created", 3, {}, "100", false, true, 0},
      {"three, forward once", 3, {1}, "010", true, true, 1},
      {"three, forward twice", 3, {1, 1}, "001", true, false, 2},
      {"three, there and back", 3, {1, 1, -1, -1}, "100", false, true, 0},
      {"one child", 1, {}, "1", false, false, 0},
      {"no children", 0, {}, "", false, true, 0},
      {"no children, next pressed", 0, {1}, "", true, true, 1},
      {"past the end by two", 3, {1, 2}, "000", true, true, 3},
      {"before the start", 3, {-1}, "000", true, true, -1},
      {"a long jump onto the last", 5, {4}, "00001", true, false, 4},
      {"a runaway sum wraps", 3, {INT_MAX, 1}, "000", true, true, INT_MIN},
  };
  for (const Case& c : cases) {
    Engine engine;
    Carousel carousel = Build(engine, c.children);
    for (int step : c.steps) {
      carousel.selection->ChangeFood(step);
    }
    EXPECT_EQ(ShownChildren(carousel.holder), c.shown) << c.name;
    EXPECT_EQ(carousel.previous->interactable, c.previous) << c.name;
    EXPECT_EQ(carousel.next->interactable, c.next) << c.name;
    EXPECT_EQ(carousel.selection->CurrentFood, c.current) << c.name;
  }
}

TEST(FoodSelectionTest, AnUnsetButtonEndsTheSelectionBeforeAnythingIsHidden) {
  LogCapture log;
  Engine engine;
  Carousel carousel = Build(engine, 3, false);
  // All three children are still active, as they were created, because the check of the buttons
  // comes before the hiding.
  EXPECT_EQ(ShownChildren(carousel.holder), "111");
  // Both buttons are unset, but the first one found missing ends the work, so there is a single
  // log line and it names previous.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_THAT(log.Lines()[0], HasSubstr("FoodSelection.Awake"));
  EXPECT_THAT(log.Lines()[0], HasSubstr("'previous' is not set"));
}

}  // namespace
