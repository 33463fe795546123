/*
 * Hands single, hand-built SDL events to SdlInput::Translate and compares the result with the
 * app's own InputEvent, or with nothing where the event is to be ignored. Small builders fill in
 * the SDL fields that matter for each kind of event, and Window supplies the mapping from window
 * to canvas. Every event is translated on its own, so the rows of the tables are independent and
 * no window or event queue is needed.
 */
#include "platform/render/sdl_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Kind = InputEvent::Kind;

// SDL also reports touches as mouse events and marks those with SDL_TOUCH_MOUSEID in `which`. The
// default 0 stands for a real mouse.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = fx;
  event.tfinger.y = fy;
  return event;
}

// Wheel events carry the pointer's position in mouseX and mouseY; the fixed 30 and 40 are what the
// expected events repeat.
SDL_Event Wheel(float dy, Uint32 direction) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = dy;
  event.wheel.direction = direction;
  event.wheel.mouseX = 30;
  event.wheel.mouseY = 40;
  return event;
}

SDL_Event KeyDown(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event TextInput(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array. The copy is cut to that size and stays terminated,
  // so longer test strings would lose their end.
  SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
  return event;
}

// A window of 400 x 800 points, so touch fractions turn into points visibly.
PointerMapping Window() {
  // Fields not set here keep their defaults, under which mouse points come through unchanged: (10,
  // 20) stays (10, 20).
  PointerMapping mapping;
  mapping.windowWidth = 400;
  mapping.windowHeight = 800;
  return mapping;
}

TEST(SdlInputTest, PointerEventsKeepTheLeftButtonAndRealFingers) {
  struct Case {
    const char* what;
    SDL_Event event;
    std::optional<InputEvent> expected;
  };
  // Were the mouse copy of a touch kept, one tap would arrive twice, as a finger and as a click.
  // Fractions are scaled by the window: 0.5 of 400 and 0.25 of 800 both give 200. A flipped wheel
  // has its sign turned, so 1.5 becomes -1.5.
  const Case cases[] = {
      {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
       InputEvent::Pointer(Kind::PointerDown, 10, 20)},
      {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21),
       InputEvent::Pointer(Kind::PointerUp, 11, 21)},
      {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), std::nullopt},
      {"mouse copy of a touch",
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID), std::nullopt},
      {"motion", Motion(5, 6), InputEvent::Pointer(Kind::PointerMove, 5, 6)},
      {"motion copy of a touch", Motion(5, 6, SDL_TOUCH_MOUSEID), std::nullopt},
      {"finger down", Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f),
       InputEvent::Touch(Kind::PointerDown, 3, 200, 200)},
      {"finger motion", Finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f),
       InputEvent::Touch(Kind::PointerMove, 3, 100, 400)},
      {"finger up", Finger(SDL_FINGERUP, 4, 1, 1), InputEvent::Touch(Kind::PointerUp, 4, 400, 800)},
      {"wheel", Wheel(1.5f, SDL_MOUSEWHEEL_NORMAL), InputEvent::Wheel(30, 40, 1.5f)},
      {"flipped wheel", Wheel(1.5f, SDL_MOUSEWHEEL_FLIPPED), InputEvent::Wheel(30, 40, -1.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<InputEvent> got = SdlInput::Translate(c.event, Window());
    // Stops at a mismatch, since the lines below read the expected event and may do so only if it
    // exists.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->kind, c.expected->kind);
      EXPECT_FLOAT_EQ(got->x, c.expected->x);
      EXPECT_FLOAT_EQ(got->y, c.expected->y);
      // Compared for mouse events too, so a click wrongly marked as a touch is caught.
      EXPECT_EQ(got->touch, c.expected->touch);
      EXPECT_EQ(got->finger, c.expected->finger);
      EXPECT_FLOAT_EQ(got->wheelY, c.expected->wheelY);
    }
  }
}

TEST(SdlInputTest, KeysTheAppKnowsAndTypedText) {
  struct Case {
    SDL_Keycode code;
    Uint16 mod;
    std::optional<InputKey> key;
    bool shift;
  };
  // Letters become keys only together with Ctrl; without it they yield nothing here, as typed
  // characters arrive separately as text events. Shift never changes which key is reported but is
  // passed along as a flag, from the left and the right key alike. Both Enter keys give the same
  // result.
  const Case cases[] = {
      {SDLK_TAB, KMOD_NONE, InputKey::Tab, false},
      {SDLK_TAB, KMOD_LSHIFT, InputKey::Tab, true},
      {SDLK_RETURN, KMOD_NONE, InputKey::Enter, false},
      {SDLK_KP_ENTER, KMOD_NONE, InputKey::Enter, false},
      {SDLK_SPACE, KMOD_NONE, InputKey::Space, false},
      {SDLK_BACKSPACE, KMOD_NONE, InputKey::Backspace, false},
      {SDLK_ESCAPE, KMOD_NONE, InputKey::Escape, false},
      {SDLK_v, KMOD_LCTRL, InputKey::Paste, false},
      {SDLK_v, KMOD_NONE, std::nullopt, false},
      {SDLK_UP, KMOD_NONE, InputKey::Up, false},
      {SDLK_DOWN, KMOD_NONE, InputKey::Down, false},
      {SDLK_PAGEUP, KMOD_NONE, InputKey::PageUp, false},
      {SDLK_PAGEDOWN, KMOD_NONE, InputKey::PageDown, false},
      {SDLK_HOME, KMOD_NONE, InputKey::Home, false},
      {SDLK_END, KMOD_NONE, InputKey::End, false},
      {SDLK_a, KMOD_NONE, std::nullopt, false},
      {SDLK_a, KMOD_LCTRL, InputKey::SelectAll, false},
      {SDLK_LEFT, KMOD_NONE, InputKey::Left, false},
      {SDLK_RIGHT, KMOD_LSHIFT, InputKey::Right, true},
      {SDLK_HOME, KMOD_RSHIFT, InputKey::Home, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.code));
    const std::optional<InputEvent> got = SdlInput::Translate(KeyDown(c.code, c.mod), Window());
    ASSERT_EQ(got.has_value(), c.key.has_value());
    if (got) {
      EXPECT_EQ(got->kind, Kind::Key);
      EXPECT_EQ(got->key, *c.key);
      EXPECT_EQ(got->shift, c.shift);
    }
  }
  // The two bytes are one Greek letter in UTF-8. The literal is split because a hex escape takes
  // in every hex digit after it, so the 5 would become part of it.
  const std::optional<InputEvent> text = SdlInput::Translate(TextInput("\xCE\xB5"
                                                                       "5"),
                                                             Window());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->kind, Kind::Text);
  EXPECT_EQ(text->text,
            "\xCE\xB5"
            "5");
  // Releasing a key yields no event, so a press acts once.
  SDL_Event up{};
  up.type = SDL_KEYUP;
  EXPECT_FALSE(SdlInput::Translate(up, Window()));
}

}  // namespace
