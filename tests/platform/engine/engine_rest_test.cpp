#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Writes the same text and fill every frame, as the app's per-frame followers do.
class Follower : public Component {
 public:
  static constexpr bool kFollowsChanges = true;
  Label* label = nullptr;
  Image* image = nullptr;
  std::string text = "steady";
  float fill = 0.5f;
  void Update(float) override {
    label->SetText(text);
    image->SetFillAmount(fill);
  }
};

// A flag raised between ticks, taken by the next fixed tick, as the diary takes a new line.
class Ticker : public Component {
 public:
  static constexpr bool kFollowsChanges = true;
  bool raised = false;
  int taken = 0;
  void FixedUpdate() override {
    if (raised) {
      raised = false;
      ++taken;
      GetEngine().CreateObject("entry", &GetGameObject());
    }
  }
};

// Counts frames: its call depends on being made, so the engine must not rest while it lives.
class FrameCounter : public Component {
 public:
  int frames = 0;
  void Update(float) override { ++frames; }
};

class Waiter : public Component {
 public:
  int steps = 0;
  Coroutine Wait(double seconds) {
    WaitForSeconds wait(seconds);
    co_await wait;
    ++steps;
  }
};

// Runs frames of one display refresh until the engine rests; how many it took.
int FramesUntilRest(Engine& engine, int most = 20) {
  for (int i = 1; i <= most; ++i) {
    engine.RunFrame(kFrame);
    if (engine.AtRest()) {
      return i;
    }
  }
  return -1;
}

struct Scene {
  Engine engine;
  GameObject* root = engine.CreateObject("root");
  Follower* follower = root->AddComponent<Follower>();
  Ticker* ticker = root->AddComponent<Ticker>();
  Scene() {
    follower->label = engine.CreateObject("label", root)->AddComponent<Label>();
    follower->image = engine.CreateObject("ring", root)->AddComponent<Image>();
  }
};

TEST(EngineRestTest, RestsOnceFramesChangeNothingAndATickHasRun) {
  Scene scene;
  EXPECT_FALSE(scene.engine.AtRest());
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  // Writing the same values again every frame changes nothing: it stays at rest.
  const std::uint64_t changes = scene.engine.Changes().Count();
  for (int i = 0; i < 5; ++i) {
    scene.engine.RunFrame(kFrame);
    EXPECT_TRUE(scene.engine.AtRest());
  }
  EXPECT_EQ(scene.engine.Changes().Count(), changes);
  EXPECT_TRUE(std::isinf(scene.engine.NextDue()));
}

TEST(EngineRestTest, EachKindOfChangeWakesItForAFrame) {
  Scene scene;
  GameObject* label = scene.engine.Find("label");
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a text", [&] { scene.follower->text = "moved"; }},
      {"a fill", [&] { scene.follower->fill = 0.75f; }},
      {"hidden", [&] { label->SetActive(false); }},
      {"shown", [&] { label->SetActive(true); }},
      {"moved",
       [&] {
         label->SetLocalPosition({1, 2, 0});
       }},
      {"turned", [&] { label->SetLocalRotation(30); }},
      {"resized", [&] { label->SetSize(10, 20); }},
      {"made", [&] { scene.engine.CreateObject("more", scene.root); }},
      {"destroyed", [&] { scene.engine.Destroy(scene.engine.Find("more")); }},
      {"typed", [&] { label->AddComponent<InputField>()->SetTypedText("12"); }},
  };
  for (const auto& [what, change] : changes) {
    ASSERT_GT(FramesUntilRest(scene.engine), 0) << what;
    change();
    scene.engine.RunFrame(kFrame);
    EXPECT_FALSE(scene.engine.AtRest()) << what;
  }
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  // The same values once more: nothing to draw, nothing to wake for.
  const std::uint64_t before = scene.engine.Changes().Count();
  label->SetActive(true);
  label->SetLocalPosition({1, 2, 0});
  label->SetLocalRotation(30);
  label->SetSize(10, 20);
  label->GetComponent<InputField>()->SetText("12");
  EXPECT_EQ(scene.engine.Changes().Count(), before);
}

TEST(EngineRestTest, AFlagRaisedWithoutAChangeWaitsForItsTickBeforeRest) {
  Scene scene;
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  // A handler raises the flag and changes nothing else; the frames go on until the tick.
  scene.ticker->raised = true;
  scene.engine.Changes().Note();  // the input that raised it
  scene.engine.RunFrame(0.001);
  EXPECT_FALSE(scene.engine.AtRest());
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  EXPECT_EQ(scene.ticker->taken, 1);
  EXPECT_EQ(scene.engine.Find("root")->ChildCount(), 3u);
}

TEST(EngineRestTest, TimeAtRestRunsNoTicksAndTimedStepsAreDueOnTheClock) {
  Scene scene;
  auto* waiter = scene.root->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->Wait(2.0));
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  const double start = scene.engine.Time();
  EXPECT_NEAR(scene.engine.NextDue(), 2.0, 1e-9);
  scene.ticker->raised = true;  // left for a tick that time at rest must not run
  scene.engine.PassRest(scene.engine.NextDue() - start);
  EXPECT_EQ(scene.ticker->taken, 0);
  EXPECT_EQ(waiter->steps, 0);
  scene.engine.RunFrame(kFrame);
  EXPECT_EQ(waiter->steps, 1);
  EXPECT_FALSE(scene.engine.AtRest());
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  EXPECT_TRUE(std::isinf(scene.engine.NextDue()));
}

TEST(EngineRestTest, AComponentThatDoesNotFollowChangesKeepsItAwakeWhileItLives) {
  Scene scene;
  GameObject* counting = scene.engine.CreateObject("counting");
  auto* counter = counting->AddComponent<FrameCounter>();
  for (int i = 0; i < 10; ++i) {
    scene.engine.RunFrame(kFrame);
    EXPECT_FALSE(scene.engine.AtRest());
  }
  EXPECT_EQ(counter->frames, 10);
  scene.engine.Destroy(counting);
  EXPECT_GT(FramesUntilRest(scene.engine), 0);
}

TEST(EngineRestTest, AWakeAtIsDueUntilItsTimeHasPassed) {
  Scene scene;
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  const double at = scene.engine.Time() + 10;
  scene.engine.WakeAt(at);
  scene.engine.WakeAt(at + 5);  // the earlier one stands
  EXPECT_DOUBLE_EQ(scene.engine.NextDue(), at);
  scene.engine.PassRest(10);
  scene.engine.RunFrame(kFrame);
  EXPECT_TRUE(std::isinf(scene.engine.NextDue()));
  EXPECT_TRUE(scene.engine.AtRest());
}

TEST(EngineRestTest, APostedTaskKeepsItAwakeUntilItRuns) {
  Scene scene;
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  int woken = 0;
  scene.engine.MainThread().SetWake([&woken] { ++woken; });
  bool ran = false;
  scene.engine.MainThread().Post([&ran] { ran = true; });
  EXPECT_EQ(woken, 1);
  EXPECT_FALSE(scene.engine.AtRest());
  scene.engine.RunFrame(kFrame);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(scene.engine.AtRest());  // a task ran: its results get their frames
  ASSERT_GT(FramesUntilRest(scene.engine), 0);
  scene.engine.MainThread().SetWake(nullptr);
}

}  // namespace
