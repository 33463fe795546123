// RedrawCheck: whether the window's next picture can differ from the one it drew last, so a
// frame that changes nothing is not drawn. A picture is drawn from the engine's objects (their
// PictureChanges count), what the input router shows (the focus, the button held down, the
// focus ring), whether an ad covers the screen, and the caret's blink while a field has the
// focus; the window's own events (a resize, an expose) ask for a new one with Invalidate().
// Nothing here needs a display.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/input/input_state.h"

class Engine;

class RedrawCheck {
 public:
  struct Picture {
    std::uint64_t changes = 0;
    const GameObject* focused = nullptr;
    const GameObject* pressed = nullptr;
    bool focusVisible = false;
    bool adClosePressed = false;
    bool adCovers = false;
    bool fieldFocused = false;
    bool caretShown = false;
    friend bool operator==(const Picture&, const Picture&) = default;
  };

  // What a frame drawn now would be drawn from; `seconds` is the app time the caret blinks by.
  static Picture Of(const Engine& engine, const InputState& input, bool adCovers, double seconds);
  // When the picture next changes by itself, with the engine at rest: the caret's next blink
  // while a field has the focus, else infinity.
  static double NextChange(const Picture& picture, double seconds);

  bool NeedsDraw(const Picture& picture) const { return !drawn_ || !(*drawn_ == picture); }
  void Drawn(const Picture& picture) { drawn_ = picture; }
  void Invalidate() { drawn_.reset(); }

 private:
  std::optional<Picture> drawn_;
};
