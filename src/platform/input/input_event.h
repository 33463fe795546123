// InputEvent: one thing the user did, in the app's own terms, whatever delivered it (the
// window, a play script, a fuzzer): a pointer pressed, moved or released at a point of the
// window, the wheel turned, a key pressed, or text typed. Pointer positions are window
// points; a touch screen's fingers are told apart by their id, the mouse has none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The keys the app gives a meaning to. Paste and SelectAll are the platform's shortcuts
// (Ctrl+V, Ctrl+A).
enum class InputKey {
  Tab,
  Enter,
  Space,
  Backspace,
  Delete,
  Escape,
  Paste,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  Left,
  Right,
  SelectAll
};

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Key, Text };

  Kind kind = Kind::PointerMove;
  float x = 0;
  float y = 0;
  bool touch = false;
  std::int64_t finger = 0;
  float wheelY = 0;  // notches, positive away from the user
  InputKey key = InputKey::Tab;
  bool shift = false;
  std::string text;

  static InputEvent Pointer(Kind kind, float x, float y) {
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
  }
  static InputEvent Touch(Kind kind, std::int64_t finger, float x, float y) {
    InputEvent event = Pointer(kind, x, y);
    event.touch = true;
    event.finger = finger;
    return event;
  }
  static InputEvent Wheel(float x, float y, float notches) {
    InputEvent event = Pointer(Kind::Wheel, x, y);
    event.wheelY = notches;
    return event;
  }
  static InputEvent Key(InputKey key, bool shift = false) {
    InputEvent event;
    event.kind = Kind::Key;
    event.key = key;
    event.shift = shift;
    return event;
  }
  static InputEvent Text(std::string text) {
    InputEvent event;
    event.kind = Kind::Text;
    event.text = std::move(text);
    return event;
  }
};
