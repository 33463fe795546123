/*
 * Runs a counting label frame by frame and checks the number and text it shows on the way to the
 * protein target. The target is a class-wide value, which the component copies at creation and
 * again when setNumber is called, so a test has to set it before one of these. Between them,
 * frames move the current number towards the copy and stop there.
 */
#include "target/sliding_number.h"

#include <string>

#include "platform/engine/game_object.h"
#include "target/target_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class SlidingNumberTest : public TargetFixture {
 protected:
  // Puts the label and the component on one object and links them before the first frame. Set the
  // target before calling this if the count should run towards it.
  SlidingNumber* Make() {
    GameObject* object = engine.CreateObject("numberText");
    label = object->AddComponent<Label>();
    auto* sliding = object->AddComponent<SlidingNumber>();
    sliding->numberText = label;
    return sliding;
  }

  Label* label = nullptr;
};

TEST_F(SlidingNumberTest, ReachesTheTargetOnTheThirtiethFrameAtSixtyFps) {
  ProteinIntake::proteins = 150;
  SlidingNumber* sliding = Make();
  engine.RunFrame(kFrame);
  EXPECT_EQ(label->Text(), "5 Grams");
  engine.RunFrame(kFrame);
  EXPECT_EQ(label->Text(), "10 Grams");
  // A 32-bit frame time of 1/60 s makes each step a hair above 5, so later labels may show
  // the seventh digit (65.00001); the number still arrives on the 30th frame, not earlier.
  for (int frame = 3; frame <= 29; ++frame) {
    engine.RunFrame(kFrame);
    // Rounding errors add up over the steps, hence the tolerance here; the arrival itself is
    // checked exactly below.
    EXPECT_NEAR(sliding->currentNumber, 5.0f * frame, 1e-4f) << "frame " << frame;
    EXPECT_LT(sliding->currentNumber, 150) << "frame " << frame;
    EXPECT_EQ(label->Text(), numbers.Format(sliding->currentNumber) + " Grams");
  }
  engine.RunFrame(kFrame);
  EXPECT_EQ(label->Text(), "150 Grams");
  EXPECT_EQ(sliding->currentNumber, 150);
  // Further frames must not carry the number past its target.
  Frames(10, kFrame);
  EXPECT_EQ(label->Text(), "150 Grams");
}

TEST_F(SlidingNumberTest, TakesUpANewTargetOnlyThroughSetNumber) {
  ProteinIntake::proteins = 150;
  SlidingNumber* sliding = Make();
  Frames(40, kFrame);
  ProteinIntake::proteins = 100;
  Frames(3, kFrame);
  EXPECT_EQ(label->Text(), "150 Grams");
  // The argument plays no part: the target of the moment is taken.
  sliding->setNumber(999);
  EXPECT_EQ(sliding->desiredNumber, 100);
  EXPECT_EQ(sliding->initialNumber, 0);
  // The current number is still 150, already beyond 100 for a count that starts at 0, so one frame
  // settles it on 100. A fresh count would show about 3.3 here.
  engine.RunFrame(kFrame);
  EXPECT_EQ(label->Text(), "100 Grams");
}

TEST_F(SlidingNumberTest, ButtonBindingUsesTheTargetToo) {
  SlidingNumber* sliding = Make();
  Frames(2, kFrame);
  EXPECT_EQ(label->Text(), "0 Grams");
  ProteinIntake::proteins = 60;
  (sliding->*SlidingNumber::Operations().at("setNumber"))();
  EXPECT_EQ(sliding->desiredNumber, 60);
  engine.RunFrame(kFrame);
  EXPECT_EQ(label->Text(), "2 Grams");
}

TEST_F(SlidingNumberTest, StartsFromTheTargetAtCreation) {
  ProteinIntake::proteins = 80;
  SlidingNumber* sliding = Make();
  EXPECT_EQ(sliding->desiredNumber, 80);
  EXPECT_EQ(sliding->currentNumber, 0);
  // The steps in these tests match target * 2 * frame time: 150 * 2 / 60 = 5 and 60 * 2 / 60 = 2.
  // A larger value here therefore means a faster count.
  EXPECT_EQ(sliding->animationTime, 2);
}

// A target below the start counts as reached at once, so there is no countdown from 0 to -10.
TEST_F(SlidingNumberTest, NegativeTargetIsShownAtTheNextFrame) {
  ProteinIntake::proteins = -10;
  Make();
  engine.RunFrame(kFrame);
  EXPECT_EQ(label->Text(), "-10 Grams");
}

}  // namespace
