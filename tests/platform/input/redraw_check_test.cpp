/*
 * Checks that a frame is drawn only when what it would show differs from the last drawn one.
 * RedrawCheck::Of condenses the engine, the input state, the ad flag and the time into a Picture;
 * NeedsDraw judges it, and Drawn records it once a draw has happened. Time is passed in as plain
 * seconds, so the caret's blinking is tested without a clock.
 */
#include "platform/input/redraw_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/caret_blink.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

namespace {

// The engine is declared first because the initializers of panel, label and field create their
// objects on it, and members are initialized in order of declaration.
struct Screen {
  Engine engine;
  GameObject* panel = engine.CreateObject("panel");
  Label* label = engine.CreateObject("label", panel)->AddComponent<Label>();
  GameObject* field = engine.CreateObject("field", panel);
  InputState input;
  RedrawCheck check;
  Screen() { field->AddComponent<InputField>(); }

  RedrawCheck::Picture Now(double seconds = 0.1, bool adCovers = false) const {
    return RedrawCheck::Of(engine, input, adCovers, seconds);
  }
  // Draws when the check asks for it; whether it did.
  bool Frame(double seconds = 0.1, bool adCovers = false) {
    // The picture that was judged is also the one recorded, and only when drawn, so later frames
    // are compared with what is really on screen.
    const RedrawCheck::Picture picture = Now(seconds, adCovers);
    if (!check.NeedsDraw(picture)) {
      return false;
    }
    check.Drawn(picture);
    return true;
  }
};

TEST(RedrawCheckTest, AFrameThatChangesNothingIsNotDrawn) {
  Screen screen;
  EXPECT_TRUE(screen.Frame());  // the first picture
  EXPECT_FALSE(screen.Frame());
  screen.label->SetText("");  // as it was
  EXPECT_FALSE(screen.Frame());
  screen.label->SetText("40.5");
  EXPECT_TRUE(screen.Frame());
  EXPECT_FALSE(screen.Frame());
  // The picture is the same as before; only the invalidation makes the next frame draw.
  screen.check.Invalidate();  // the window was exposed
  EXPECT_TRUE(screen.Frame());
}

TEST(RedrawCheckTest, WhatTheInputRouterShowsIsDrawnWhenItChanges) {
  Screen screen;
  GameObject* button = screen.engine.CreateObject("button", screen.panel);
  screen.Frame();
  screen.input.pressed = ObjectHandle(button);
  EXPECT_TRUE(screen.Frame());
  screen.input.pressed.Reset();
  EXPECT_TRUE(screen.Frame());
  screen.input.focused = ObjectHandle(button);
  EXPECT_TRUE(screen.Frame());
  // The focused object stays the same here, so the visible focus mark has to count as a change by
  // itself.
  screen.input.focusVisible = true;
  EXPECT_TRUE(screen.Frame());
  EXPECT_FALSE(screen.Frame());
  EXPECT_TRUE(screen.Frame(0.1, true));  // an ad covers the screen
  screen.input.adClosePressed = true;
  EXPECT_TRUE(screen.Frame(0.1, true));
  EXPECT_FALSE(screen.Frame(0.1, true));
}

TEST(RedrawCheckTest, AFocusedFieldIsDrawnAtEachBlinkOfItsCaretOnly) {
  Screen screen;
  screen.Frame(0.1);
  // No field has the focus: the time alone changes nothing.
  EXPECT_FALSE(screen.Frame(0.7));
  // Infinity means that no passing of time will call for a new picture.
  EXPECT_TRUE(std::isinf(RedrawCheck::NextChange(screen.Now(0.7), 0.7)));
  screen.input.focused = ObjectHandle(screen.field);
  // The caret shows for the first 0.6 of each second. At 1.1 and 1.3 it is on, so the next change
  // is at 1.6; at 1.65 it is off until 2.0.
  EXPECT_TRUE(screen.Frame(1.1));
  EXPECT_FALSE(screen.Frame(1.3));  // still shown
  EXPECT_NEAR(RedrawCheck::NextChange(screen.Now(1.3), 1.3), 1.6, 1e-9);
  EXPECT_TRUE(screen.Frame(1.65));  // hidden
  EXPECT_NEAR(RedrawCheck::NextChange(screen.Now(1.65), 1.65), 2.0, 1e-9);
  EXPECT_FALSE(screen.Frame(1.9));
  EXPECT_TRUE(screen.Frame(2.0));  // shown again
  // A hidden field blinks no caret.
  screen.panel->SetActive(false);
  // This draw comes from the panel vanishing. At 2.7 the caret would have gone off, yet nothing is
  // drawn since its field is hidden.
  EXPECT_TRUE(screen.Frame(2.1));
  EXPECT_FALSE(screen.Frame(2.7));
}

TEST(RedrawCheckTest, TheCaretBlinksByItsPeriod) {
  // The phase is the fraction of the second: 12.25 is 0.25 into its second, so the caret is on
  // until 12.6. The ends belong to the next state: exactly 0.6 is already off, and exactly 1.0 is
  // on again.
  const struct {
    double seconds;
    bool on;
    double next;
  } cases[] = {{0.0, true, 0.6},   {0.59, true, 0.6}, {0.6, false, 1.0},
               {0.99, false, 1.0}, {1.0, true, 1.6},  {12.25, true, 12.6}};
  for (const auto& c : cases) {
    EXPECT_EQ(CaretBlink::On(c.seconds), c.on) << c.seconds;
    EXPECT_NEAR(CaretBlink::NextChange(c.seconds), c.next, 1e-9) << c.seconds;
  }
}

}  // namespace
