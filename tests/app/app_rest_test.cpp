// The whole app, headless, comes to rest on each of its screens once nothing moves, so its
// window can sleep there; a removal's undo bar keeps a due time for its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"
#include "headless_app.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "stored_lines.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class AppRestTest : public ::testing::Test {
 protected:
  AppRestTest() {
    Log::SetSink([](LogLevel, std::string_view) {});
    StorePorkLines(scratch_.Path(), 100);
  }
  ~AppRestTest() override { Log::SetSink(nullptr); }

  std::unique_ptr<AppRuntime> Start() { return headless_app::Start(scratch_.Path(), "en"); }
  static Button* ShownButton(Engine& engine, const std::string& operation) {
    for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
      if (button->Operation() == operation && button->GetGameObject().IsShown()) {
        return button;
      }
    }
    return nullptr;
  }
  static bool Press(Engine& engine, const std::string& operation) {
    for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
      if (button->Operation() == operation && button->GetGameObject().IsShown()) {
        button->Press();
        return true;
      }
    }
    return false;
  }
  // Frames of a display's refresh until the engine rests; how many, or -1.
  static int FramesUntilRest(Engine& engine) {
    for (int i = 1; i <= 60; ++i) {
      engine.RunFrame(kFrame);
      if (engine.AtRest()) {
        return i;
      }
    }
    return -1;
  }

  ScratchDirectory scratch_;
};

TEST_F(AppRestTest, EveryScreenComesToRestOnceNothingMoves) {
  const std::vector<std::vector<std::string>> screens = {
      {},
      {"DailyProteins"},
      {"FoodSelection"},
      {"FoodSelection", "CanvasMeat", "CanvasPork"},
      {"History"},
  };
  for (const auto& presses : screens) {
    const std::string name = presses.empty() ? "the main panel" : presses.back();
    auto app = Start();
    ASSERT_NE(app, nullptr);
    Engine& engine = app->GetEngine();
    ASSERT_GT(FramesUntilRest(engine), 0) << "at start";
    for (const std::string& operation : presses) {
      ASSERT_TRUE(Press(engine, operation)) << operation;
      engine.RunFrame(kFrame);
      EXPECT_FALSE(engine.AtRest()) << operation << " changes the screen";
      ASSERT_GT(FramesUntilRest(engine), 0) << name;
    }
    // At rest, only the wall clock's once-a-minute look is due.
    EXPECT_GE(engine.NextDue() - engine.Time(), 1.0) << name;
    app->GetEngine().RequestQuit();
    app->GetEngine().RunFrame(kFrame);
  }
}

TEST_F(AppRestTest, TheUndoBarOfARemovalEndsOnTimeAfterRest) {
  auto app = Start();
  ASSERT_NE(app, nullptr);
  Engine& engine = app->GetEngine();
  ASSERT_TRUE(Press(engine, "DailyProteins"));
  ASSERT_GT(FramesUntilRest(engine), 0);
  ASSERT_TRUE(Press(engine, "RemoveLine"));
  engine.RunFrame(kFrame);
  ASSERT_GT(FramesUntilRest(engine), 0);
  // The window sleeps until the bar's end and gives that time to the clock alone.
  const double due = engine.NextDue();
  EXPECT_LE(due - engine.Time(), 10.0);
  EXPECT_GT(due - engine.Time(), 9.0);
  EXPECT_NE(ShownButton(engine, "Undo"), nullptr);
  engine.PassRest(due - engine.Time());
  engine.RunFrame(kFrame);
  EXPECT_EQ(ShownButton(engine, "Undo"), nullptr);
}

// A past day logged again hands its lines over one a frame without the window sleeping
// between them, and its bar's offer then ends on time after rest.
TEST_F(AppRestTest, APastDayLoggedAgainArrivesWholeAndItsOfferEndsOnTimeAfterRest) {
  auto app = Start();
  ASSERT_NE(app, nullptr);
  Engine& engine = app->GetEngine();
  // The day cleared, its past day opened.
  for (const char* operation : {"DailyProteins", "allmhden", "History", "OpenDay"}) {
    ASSERT_TRUE(Press(engine, operation)) << operation;
    engine.RunFrame(Engine::kFixedStep);
  }
  ASSERT_EQ(app->Prefs().GetInt("Count"), 0);
  ASSERT_TRUE(Press(engine, "HistoryDayRelog"));
  int frames = 0;
  while (!engine.AtRest() && frames < 500) {
    engine.RunFrame(kFrame);
    ++frames;
  }
  ASSERT_TRUE(engine.AtRest());
  EXPECT_GE(frames, 100) << "one line a frame";
  EXPECT_EQ(app->Prefs().GetInt("Count"), 100);
  const double due = engine.NextDue();
  EXPECT_LE(due - engine.Time(), 10.0);
  EXPECT_NE(ShownButton(engine, "Undo"), nullptr);
  engine.PassRest(due - engine.Time());
  engine.RunFrame(kFrame);
  EXPECT_EQ(ShownButton(engine, "Undo"), nullptr);
}

// The everyday entry's screens rest too: the chooser with its recent foods, the bar after a
// re-log (with a due time for its end), the line editor and the bar after an edit.
TEST_F(AppRestTest, TheEverydayEntryScreensComeToRest) {
  auto app = Start();
  ASSERT_NE(app, nullptr);
  Engine& engine = app->GetEngine();
  ASSERT_GT(FramesUntilRest(engine), 0);
  for (const char* operation : {"FoodSelection", "CanvasMeat", "CanvasPork"}) {
    ASSERT_TRUE(Press(engine, operation)) << operation;
    engine.RunFrame(kFrame);
  }
  engine.Find("porkinputField")->GetComponent<InputField>()->SetTypedText("150");
  for (const char* operation : {"CanvasPorkgr", "back", "FoodSelection", "RecentFood"}) {
    ASSERT_TRUE(Press(engine, operation)) << operation;
    engine.RunFrame(kFrame);
    ASSERT_GT(FramesUntilRest(engine), 0) << operation;
  }
  // Resting with the re-log's bar up, the window wakes for its end.
  const double due = engine.NextDue();
  EXPECT_LE(due - engine.Time(), 10.0);
  EXPECT_GT(due - engine.Time(), 9.0);
  engine.PassRest(due - engine.Time());
  engine.RunFrame(kFrame);
  EXPECT_EQ(ShownButton(engine, "Undo"), nullptr);
  for (const char* operation : {"FirstScene", "DailyProteins"}) {
    ASSERT_TRUE(Press(engine, operation)) << operation;
    engine.RunFrame(kFrame);
  }
  engine.Find("listItemFolder")->GetComponent<ScrollView>()->ScrollBy(-1e9f);
  ASSERT_GT(FramesUntilRest(engine), 0);
  for (const char* operation : {"EditLine", "EditLineSave"}) {
    ASSERT_TRUE(Press(engine, operation)) << operation;
    engine.RunFrame(kFrame);
    ASSERT_GT(FramesUntilRest(engine), 0) << operation;
  }
  EXPECT_LE(engine.NextDue() - engine.Time(), 10.0) << "the edit's bar ends on time";
  app->GetEngine().RequestQuit();
  app->GetEngine().RunFrame(kFrame);
}

}  // namespace
