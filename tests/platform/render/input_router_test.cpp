/*
 * Feeds hand-made SDL events to an InputRouter over a small scene and checks what they do to
 * buttons, the field, the focus and the list. The helpers build one event each, and Send passes it
 * straight to the router, so no window or event queue is involved. Results are read from the press
 * counters that the buttons raise, the field's text, the router's State and the list's position. A
 * test's events build on each other: focus, text and scroll position carry over from one to the
 * next.
 */
#include "platform/render/input_router.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/ad_overlay.h"
#include "platform/render/screen_scene.h"

using namespace screen_scene;

namespace {

// Motion and button events keep their position in different members of the SDL_Event union, so the
// type decides which one is filled.
SDL_Event Mouse(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = static_cast<Sint32>(x);
    event.motion.y = static_cast<Sint32>(y);
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Sint32>(x);
    event.button.y = static_cast<Sint32>(y);
  }
  return event;
}

SDL_Event Key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL_strlcpy cuts text that is too long for the event's fixed buffer and always ends it with a
  // zero byte.
  SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
  return event;
}

SDL_Event Wheel(float x, float y, float dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = dy;
  event.wheel.mouseX = static_cast<Sint32>(x);
  event.wheel.mouseY = static_cast<Sint32>(y);
  return event;
}

// SDL gives touch positions as fractions of the window, here 360 by 640: x = 36 becomes 0.1. The
// fixed finger id makes a down and the following up belong to the same touch.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = 7;
  event.tfinger.x = x / 360;
  event.tfinger.y = y / 640;
  return event;
}

constexpr CanvasRect kOk{16, 16, 150, 48};
constexpr CanvasRect kOff{190, 16, 150, 48};
constexpr CanvasRect kField{16, 80, 200, 48};
// Covers x from 16 to 344 and y from 300 to 500, which places the wheel events at (100, 400) over
// the list and those at (100, 100) outside it.
constexpr CanvasRect kViewport{16, 300, 328, 200};
constexpr CanvasRect kBack{16, 576, 150, 48};

// A screen with an enabled and a disabled button, a number field confirmed by "ok", a list
// of 100 lines and a back button; the window maps one to one onto the canvas.
class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    panel = MakePanel(engine, "panel");
    MakeButton(engine, panel, "ok", kOk, &okPresses);
    MakeButton(engine, panel, "off", kOff, &offPresses, false);
    GameObject* fieldObject = Make(engine, panel, "amount", kField);
    field = fieldObject->AddComponent<InputField>();
    field->kind = InputKind::Number;
    // Looks the button up by name and uses the result at once, so "ok" has to be made before the
    // field.
    field->confirm = engine.Find("ok")->GetComponent<Button>();
    list = MakeList(engine, panel, kViewport, 100, {});
    MakeButton(engine, panel, "back", kBack, &backPresses);
  }

  void Send(const SDL_Event& event) { router.Handle(event); }
  void Click(float x, float y) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    Send(Mouse(SDL_MOUSEBUTTONUP, x, y));
  }
  // 0 shows the top of the list; the value turns negative as the list scrolls towards its end.
  float ListY() const { return list->GetGameObject().LocalPosition().y; }

  Engine engine;
  ScriptedAds ads;
  // Declared after the engine and the ads because it is constructed from both.
  InputRouter router{engine, &ads};
  GameObject* panel = nullptr;
  InputField* field = nullptr;
  ScrollView* list = nullptr;
  int okPresses = 0;
  int offPresses = 0;
  int backPresses = 0;
};

TEST_F(InputRouterTest, ClickPressesOnlyAShownInteractableButtonUnderThePointer) {
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 1);
  Click(kOff.x + 10, kOff.y + 10);
  EXPECT_EQ(offPresses, 0);
  // Pressed on one button, released elsewhere: no press.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, kOk.x + 10, kOk.y + 10));
  // The point (340, 250) lies outside every button of the scene: "off" ends just before x = 340
  // and at y = 64.
  Send(Mouse(SDL_MOUSEBUTTONUP, 340, 250));
  EXPECT_EQ(okPresses, 1);
  // A panel drawn over the screen takes the pointer from the buttons below it.
  GameObject* cover = MakePanel(engine, "cover");
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 1);
  cover->SetActive(false);
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 2);
  // Hidden buttons take nothing.
  panel->SetActive(false);
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 2);
}

TEST_F(InputRouterTest, TouchPressesLikeTheMouse) {
  Send(Finger(SDL_FINGERDOWN, kOk.x + 20, kOk.y + 20));
  // Between down and up the button is held as pressed; the press is counted after the release.
  EXPECT_TRUE(router.State().pressed.Is(engine.Find("ok")));
  Send(Finger(SDL_FINGERUP, kOk.x + 20, kOk.y + 20));
  EXPECT_EQ(okPresses, 1);
}

TEST_F(InputRouterTest, WhileAnAdCoversOnlyItsCloseButtonWorks) {
  ASSERT_NE(ShowAd(ads), nullptr);
  ASSERT_TRUE(ads.CoversScreen());
  Click(kOk.x + 10, kOk.y + 10);
  // Without an ad, Tab would focus "ok" and the space would press it, so the count of 0 shows that
  // keys are held back as well as clicks.
  Send(Key(SDLK_TAB));
  Send(Key(SDLK_SPACE));
  EXPECT_EQ(okPresses, 0);
  EXPECT_TRUE(ads.CoversScreen());
  Click(AdOverlay::kCloseButton.x + 10, AdOverlay::kCloseButton.y + 10);
  EXPECT_FALSE(ads.CoversScreen());
  // The same click as at the start now arrives, so it was the ad that stopped it.
  Click(kOk.x + 10, kOk.y + 10);
  EXPECT_EQ(okPresses, 1);
}

TEST_F(InputRouterTest, TypingEditsTheFocusedFieldAndEnterConfirms) {
  Send(Text("9"));  // no field has the focus yet
  EXPECT_EQ(field->Text(), "");
  Click(kField.x + 10, kField.y + 10);
  for (const char* typed : {"1", "5", "x", "0", ",", "5"}) {
    Send(Text(typed));
  }
  EXPECT_EQ(field->Text(), "150,5");  // a number field drops letters
  Send(Key(SDLK_BACKSPACE));
  Send(Key(SDLK_SPACE));  // a space in a field is text, not a press
  EXPECT_EQ(field->Text(), "150,");
  EXPECT_EQ(okPresses, 0);
  // Enter in the field presses the button set as its confirm, here "ok".
  Send(Key(SDLK_RETURN));
  EXPECT_EQ(okPresses, 1);

  // Backspace removes whole characters of a text field, however many bytes they take.
  field->kind = InputKind::Text;
  // The field keeps the focus from the click above, so the typing below needs no new click.
  field->SetText("");
  // Six bytes in all, 1 + 2 + 3. The first backspace has to take the last three together, or a
  // broken character would remain.
  Send(Text("a\xCE\xB5\xE2\x82\xAC"));  // a, epsilon, euro sign
  Send(Key(SDLK_BACKSPACE));
  EXPECT_EQ(field->Text(), "a\xCE\xB5");
  // Of these three, the first removes the epsilon, the second the a, and the third meets an empty
  // text and changes nothing.
  Send(Key(SDLK_BACKSPACE));
  Send(Key(SDLK_BACKSPACE));
  Send(Key(SDLK_BACKSPACE));
  EXPECT_EQ(field->Text(), "");
}

TEST_F(InputRouterTest, FocusOfAFieldThatGoesAwayIsDropped) {
  Click(kField.x + 10, kField.y + 10);
  ASSERT_TRUE(router.State().focused.Is(&field->GetGameObject()));
  engine.Destroy(&field->GetGameObject());
  engine.RunFrame(0);
  // The focus is read after a frame has run and the router has begun its next one; by then the
  // handle to the destroyed object gives null.
  router.BeginFrame();
  EXPECT_EQ(router.State().focused.Get(), nullptr);
  // With the focus gone, neither the text nor Enter may reach the old field or its confirm button.
  Send(Text("1"));
  Send(Key(SDLK_RETURN));
  EXPECT_EQ(okPresses, 0);
}

TEST_F(InputRouterTest, TabMovesTheFocusOverShownButtonsAndFields) {
  // In layout order: ok, amount, the back button; the disabled button is skipped.
  Send(Key(SDLK_TAB));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("ok")));
  EXPECT_TRUE(router.State().focusVisible);
  Send(Key(SDLK_TAB));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("amount")));
  Send(Key(SDLK_TAB));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("back")));
  // From the last stop the focus wraps round to the first, and Shift+Tab below wraps the other
  // way.
  Send(Key(SDLK_TAB));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("ok")));
  Send(Key(SDLK_TAB, KMOD_LSHIFT));
  EXPECT_TRUE(router.State().focused.Is(engine.Find("back")));
  Send(Key(SDLK_SPACE));
  EXPECT_EQ(backPresses, 1);
  // The focus was on "back", so this Tab wraps to "ok" and Enter presses that one.
  Send(Key(SDLK_TAB));
  Send(Key(SDLK_RETURN));
  EXPECT_EQ(okPresses, 1);
}

TEST_F(InputRouterTest, EscapePressesTheShownBackButton) {
  Send(Key(SDLK_ESCAPE));
  EXPECT_EQ(backPresses, 1);
  // A hidden back button takes no Escape, so the count stays at 1.
  engine.Find("back")->SetActive(false);
  Send(Key(SDLK_ESCAPE));
  EXPECT_EQ(backPresses, 1);
}

TEST_F(InputRouterTest, WheelKeysAndDragScrollTheListWithinItsContent) {
  // The position at which the end of the content meets the bottom of the viewport: 200 less the
  // content's height, negative for a list longer than its viewport.
  const float lowest = kViewport.height - list->ContentHeight();
  Send(Wheel(100, 400, -2));
  EXPECT_FLOAT_EQ(ListY(), -2 * InputRouter::kWheelStep);
  // 50 steps up are far more than the 2 taken down, so the position stops at 0.
  Send(Wheel(100, 400, 50));
  EXPECT_FLOAT_EQ(ListY(), 0);  // not above the top
  Send(Wheel(100, 100, -2));    // not over the list
  EXPECT_FLOAT_EQ(ListY(), 0);
  Send(Key(SDLK_END));
  EXPECT_FLOAT_EQ(ListY(), lowest);  // not past the last line
  Send(Key(SDLK_UP));
  // One key step back from the end, which also shows that End left no hidden overshoot to work off
  // first.
  EXPECT_FLOAT_EQ(ListY(), lowest + InputRouter::kKeyStep);
  Send(Key(SDLK_HOME));
  EXPECT_FLOAT_EQ(ListY(), 0);

  // A drag moves the list with the pointer.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 450));
  Send(Mouse(SDL_MOUSEMOTION, 100, 420));
  Send(Mouse(SDL_MOUSEMOTION, 100, 350));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 350));
  // The whole way from the press counts, 350 - 450 = -100, including the first move of 30.
  EXPECT_FLOAT_EQ(ListY(), -100);
}

TEST_F(InputRouterTest, DraggingOverAButtonInTheListDoesNotPressIt) {
  int linePresses = 0;
  GameObject* line = list->GetGameObject().Child(1);
  line->AddComponent<Button>()->Bind("line", [&] { ++linePresses; });
  // Ten units below the first line's pitch, which puts the pointer on the second line, Child(1).
  const float y = kViewport.y + list->Pitch() + 10;
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, y));
  // Moves 30 units while held, so the gesture becomes a scroll and the release below presses
  // nothing.
  Send(Mouse(SDL_MOUSEMOTION, 100, y - 30));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, y - 30));
  EXPECT_EQ(linePresses, 0);
  // The drag has moved the line away from y. Putting the list back lets a plain click at the same
  // point prove that the button does work.
  list->GetGameObject().SetLocalPosition({0, 0, 0});
  Click(100, y);
  EXPECT_EQ(linePresses, 1);
}

}  // namespace
