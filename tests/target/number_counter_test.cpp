/*
 * Checks a label that counts from its old value to a new one in equal steps. Setting a value shows
 * the first step at once and leaves the rest to a coroutine, which advances as the engine runs
 * frames. RunCount drives the frames until no coroutine is left and collects the texts, which the
 * tests compare with the list from Steps or with single texts.
 */
#include "target/number_counter.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "target/number_counter_updater.h"
#include "target/target_fixture.h"

namespace {

// The time between two steps at 30 steps a second, so one frame of this length brings one step.
constexpr double kWait = 1.0 / 30;

class NumberCounterTest : public TargetFixture {
 protected:
  NumberCounterTest() {
    GameObject* object = engine.CreateObject("NumberCounter");
    counter = object->AddComponent<NumberCounter>();
    label = engine.CreateObject("Text", object)->AddComponent<Label>();
    counter->Text = label;
  }

  // Runs frames of `seconds` until the count has ended, keeping each text the label showed.
  std::vector<std::string> RunCount(double seconds, int maxFrames = 1000) {
    // Starts with the text already on the label, so the first step, shown inside the setter, is
    // part of the list.
    std::vector<std::string> shown{label->Text()};
    unsigned revision = label->Revision();
    // The frame limit keeps a count that never ends from hanging the test; the check after the
    // loop reports it.
    for (int i = 0; i < maxFrames && engine.Coroutines().RunningCount() > 0; ++i) {
      engine.RunFrame(seconds);
      if (label->Revision() != revision) {
        shown.push_back(label->Text());
        revision = label->Revision();
      }
    }
    EXPECT_EQ(engine.Coroutines().RunningCount(), 0u) << "the count did not end";
    return shown;
  }

  // Adds the step repeatedly instead of multiplying, so float rounding builds up as it does in a
  // running count. The first text is from + step, not from.
  static std::vector<std::string> Steps(float from, float step, int count) {
    std::vector<std::string> texts;
    float number = from;
    LocaleNumbers english("en");
    for (int i = 0; i < count; ++i) {
      number += step;
      texts.push_back(english.FormatN(number));
    }
    return texts;
  }

  NumberCounter* counter = nullptr;
  Label* label = nullptr;
};

TEST_F(NumberCounterTest, CountsUpOneWaitApartAndEndsOnTheValue) {
  counter->value(150);
  // The first step is shown inside the call.
  EXPECT_EQ(label->Text(), "5.00");
  // Half a wait changes nothing; the next step comes with the full wait.
  engine.RunFrame(kWait / 2);
  EXPECT_EQ(label->Text(), "5.00");
  engine.RunFrame(kWait / 2);
  EXPECT_EQ(label->Text(), "10.00");
  const std::vector<std::string> shown = RunCount(kWait);
  // The label already shows 10 when RunCount starts, so 29 texts run from 10 to 150.
  EXPECT_EQ(shown, Steps(5, 5, 29));
  EXPECT_EQ(shown.back(), "150.00");
  EXPECT_EQ(counter->value(), 150);
}

TEST_F(NumberCounterTest, SameValueLeavesTheLabelAlone) {
  counter->value(150);
  RunCount(kWait);
  const unsigned revision = label->Revision();
  // Setting the value it already has must not start a count, not even one that writes the same
  // text.
  counter->value(150);
  Frames(5, kWait);
  EXPECT_EQ(label->Revision(), revision);
  EXPECT_EQ(label->Text(), "150.00");
}

TEST_F(NumberCounterTest, LowerValueCountsDown) {
  counter->value(150);
  RunCount(kWait);
  counter->value(100);
  const std::vector<std::string> shown = RunCount(kWait);
  // 50 g in 30 steps of 5/3; the last step is cut to the value.
  std::vector<std::string> expected = Steps(150, -50.0f / 30, 29);
  expected.push_back("100.00");
  EXPECT_EQ(shown, expected);
}

TEST_F(NumberCounterTest, NewValueDuringACountStartsFromTheValueSetBefore) {
  counter->value(150);
  // The setter showed 5 and four frames add 20.
  Frames(4, kWait);
  EXPECT_EQ(label->Text(), "25.00");
  counter->value(100);
  // From 150, not from the 25 on the label, and the first count no longer steps.
  EXPECT_EQ(label->Text(), LocaleNumbers("en").FormatN(150 - 50.0f / 30));
  // One running coroutine means the new count replaced the old one instead of running beside it.
  EXPECT_EQ(engine.Coroutines().RunningCount(), 1u);
  const std::vector<std::string> shown = RunCount(kWait);
  // The first step shown by the setter, 28 more and the final 100 make 30 texts.
  EXPECT_EQ(shown.size(), 30u);
  EXPECT_EQ(shown.back(), "100.00");
  EXPECT_EQ(counter->value(), 100);
}

TEST_F(NumberCounterTest, UnusableSettingsOrTargetsShowTheValueAtOnce) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float countFps;
    float duration;
    float target;
  };
  const Case cases[] = {
      {0, 1, 150},  {30, 0, 150},  {-30, 1, 150},          {30, -1, 150}, {inf, 1, 150},
      {30, 1, inf}, {30, 1, -inf}, {30, 1, std::nanf("")}, {0, 0, 1e38f}, {30, 1, 3e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.countFps) + " " + std::to_string(c.duration) + " " +
                 std::to_string(c.target));
    counter->CountFPS = 30;
    counter->Duration = 1;
    // Gives each case a far lower starting value with usable settings. From here a target of 3e38
    // is 4e38 away, more than a float can hold, so even a finite target can have an unusable step.
    counter->value(-1e38f);
    RunCount(kWait);
    counter->CountFPS = c.countFps;
    counter->Duration = c.duration;
    counter->value(c.target);
    EXPECT_EQ(label->Text(), numbers.FormatN(c.target));
    EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
  }
}

TEST_F(NumberCounterTest, StepsTooSmallForTheNumberJumpToTheValue) {
  // With zero steps a second the value is shown at once, which sets the starting point without a
  // count.
  counter->CountFPS = 0;
  counter->value(16777216);  // 2^24: a float step below 1 no longer changes it
  counter->CountFPS = 30;
  // The distance of 2 in 30 steps gives about 0.067 a step, which would leave the number where it
  // is and never reach the target.
  counter->value(16777218);
  EXPECT_EQ(label->Text(), "16,777,218.00");
  // The single text is the one already on the label, so no later frame changed it.
  EXPECT_EQ(RunCount(kWait).size(), 1u);
}

TEST_F(NumberCounterTest, FormatNUsesTwoDecimalsOtherFormatsTheDefaultForm) {
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {{"N", "1,234.50"}, {"", "1234.5"}, {"F2", "1234.5"}, {"n", "1234.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    counter->NumberFormat = c.format;
    counter->CountFPS = 0;
    // The previous row left 1234.5 as the value, and setting it again would leave the label in the
    // old format.
    counter->value(0);
    counter->value(1234.5f);
    EXPECT_EQ(label->Text(), c.text);
  }
}

TEST_F(NumberCounterTest, UpdaterHandsOverTheTargetOfTheMoment) {
  auto* updater = engine.CreateObject("setvalue")->AddComponent<NumberCounterUpdater>();
  updater->NumberCounter = counter;
  ProteinIntake::proteins = 120;
  (updater->*NumberCounterUpdater::Operations().at("setvalue"))();
  // Changed after the handover to show that the running count keeps its target: the first step is
  // 120 / 30 = 4 and the end is still 120.
  ProteinIntake::proteins = 60;
  EXPECT_EQ(label->Text(), "4.00");
  EXPECT_EQ(RunCount(kWait).back(), "120.00");
  EXPECT_EQ(counter->value(), 120);
}

TEST_F(NumberCounterTest, UnsetLabelEndsTheCountWithAnError) {
  counter->Text = nullptr;
  counter->value(150);
  EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
  // The new value is kept although it could not be shown.
  EXPECT_EQ(counter->value(), 150);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'Text'"), std::string::npos) << lines[0];
}

TEST_F(NumberCounterTest, DestroyingTheCounterStopsItsCount) {
  counter->value(150);
  // Destroyed in the middle of a count; the frame that follows would bring the next step if the
  // coroutine were still alive.
  engine.Destroy(&counter->GetGameObject());
  engine.RunFrame(kWait);
  EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
