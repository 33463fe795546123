/*
 * Checks what the progress ring shows after a frame: the text, the image fill and the holder's
 * rotation, all derived from a total and the class-wide target ProteinIntake::proteins. The
 * fixture points the component at its own `total`, so a test changes the two numbers, runs a frame
 * and reads the three outputs.
 */
#include "target/game_ui.h"

#include <string>

#include "platform/engine/game_object.h"
#include "target/target_fixture.h"

namespace {

class GameUITest : public TargetFixture {
 protected:
  GameUITest() {
    GameObject* ring = engine.CreateObject("ProgressRing");
    // A turned parent: the holder's rotation must still come out in screen space.
    ring->SetLocalRotation(30);
    ui = ring->AddComponent<GameUI>();
    image = engine.CreateObject("CircleImage", ring)->AddComponent<Image>();
    holder = engine.CreateObject("FxHolder", ring);
    label = engine.CreateObject("textprogress", ring)->AddComponent<Label>();
    ui->CircleImage = image;
    ui->FxHolder = holder;
    ui->textprogress = label;
    ui->total = &total;
  }

  float total = 0;
  GameUI* ui = nullptr;
  Image* image = nullptr;
  GameObject* holder = nullptr;
  Label* label = nullptr;
};

TEST_F(GameUITest, TheTextStaysWhatTheTotalSaysEvenWhenSomethingElseWritesTheLabel) {
  total = 4050000;
  ProteinIntake::proteins = 150;
  engine.RunFrame(0.02);
  ASSERT_EQ(label->Text(), "4050000 OF 150GRAMS");
  // The revision serves as a write counter: if it is unchanged, the frame didn't set the text
  // again.
  const unsigned written = label->Revision();
  total = 4050000.5f;  // the same whole grams
  engine.RunFrame(0.02);
  EXPECT_EQ(label->Revision(), written);
  // The total hasn't changed here, so remembering the last number shown isn't enough to decide
  // whether to write; the label's present text matters too.
  label->SetText("something else");
  engine.RunFrame(0.02);
  EXPECT_EQ(label->Text(), "4050000 OF 150GRAMS");
}

TEST_F(GameUITest, FollowsTheTotalAndTheTargetEveryFrame) {
  struct Case {
    float total;
    float target;
    const char* text;
    float fill;
  };
  // One component through every row: each change must show at the next frame.
  const Case cases[] = {
      {0, 0, "0 OF 0GRAMS", 0},
      {45.7f, 150, "45 OF 150GRAMS", 1},
      {400, 150, "400 OF 150GRAMS", 1},
      {160, 150, "160 OF 150GRAMS", 1},
      {12.9f, 78.36001f, "12 OF 78.36001GRAMS", 1},
      {30, -10, "30 OF -10GRAMS", 0},
      {-0.5f, 0.25f, "-1 OF 0.25GRAMS", 0.25f},
      {-20, 1, "-20 OF 1GRAMS", 1},
  };
  // The total is rounded down, so 45.7 shows 45 and -0.5 shows -1, while the target keeps its
  // decimals. The expected fill depends on the target alone, limited to 0 to 1: 150 gives 1, 0.25
  // stays and -10 gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    total = c.total;
    ProteinIntake::proteins = c.target;
    engine.RunFrame(0.02);
    EXPECT_EQ(ui->progress, c.total);
    EXPECT_EQ(label->Text(), c.text);
    EXPECT_FLOAT_EQ(image->FillAmount(), c.fill);
    // The angle isn't wrapped: a total of 400 expects -400.
    EXPECT_FLOAT_EQ(holder->Rotation(), -c.total);
  }
}

TEST_F(GameUITest, WithoutATotalShowsAnEmptyDiary) {
  // Undoes the fixture's wiring by taking the default of a newly made component.
  ui->total = GameUI().total;
  ProteinIntake::proteins = 56;
  engine.RunFrame(0.02);
  EXPECT_EQ(label->Text(), "0 OF 56GRAMS");
  EXPECT_FLOAT_EQ(holder->Rotation(), 0);
}

TEST_F(GameUITest, UnsetHolderLeavesTheEarlierStepsDone) {
  // Text and fill are expected to be done although the holder is missing, so they have to come
  // before the rotation in the update.
  ui->FxHolder = nullptr;
  total = 45.7f;
  ProteinIntake::proteins = 150;
  engine.RunFrame(0.02);
  EXPECT_EQ(label->Text(), "45 OF 150GRAMS");
  EXPECT_FLOAT_EQ(image->FillAmount(), 1);
  EXPECT_TRUE(Logged("error: GameUI.Update: the reference 'FxHolder' is not set"))
      << (log.Lines().empty() ? "" : log.Lines()[0]);
}

}  // namespace
