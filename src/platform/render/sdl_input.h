// SdlInput: the SDL side of input. It translates SDL's events into the app's own input
// events (the left mouse button, touch fingers, the wheel, the keys the app knows, typed
// text) and serves the input router's text input method and clipboard. Everything else
// about input lives in platform/input, without SDL.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/input/input_event.h"
#include "platform/input/input_host.h"
#include "platform/input/pointer_mapping.h"

class SdlInput : public InputHost {
 public:
  // The app's event for `event`, or nothing for events the app does not take. Touch arrives
  // as fractions of the window, turned into window points through `mapping`.
  static std::optional<InputEvent> Translate(const SDL_Event& event, const PointerMapping& mapping);

  void StartTextInput(const TextInputArea& area) override;
  void StopTextInput() override;
  std::optional<std::string> ClipboardText() override;

 private:
  static std::optional<InputKey> KeyOf(const SDL_Keysym& key);
};
