/*
 * Turns one SDL event into at most one app event, and serves text input and the clipboard by
 * calling SDL. Translate keeps no state: what it needs comes with the event and the mapping, and
 * keys go through KeyOf. Positions leave in window points, not canvas units, so the conversion to
 * the canvas is still to be done by whoever takes the event.
 */
#include "platform/render/sdl_input.h"

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& event,
                                              const PointerMapping& mapping) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as fingers; SDL's mouse copies of them are left out.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
      }
      return InputEvent::Pointer(
          event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
          static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) {
        return std::nullopt;
      }
      return InputEvent::Pointer(Kind::PointerMove, static_cast<float>(event.motion.x),
                                 static_cast<float>(event.motion.y));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // A finger at 0.5 in a window 400 points wide becomes x 200. The finger's id goes along, so
      // that several touches at once can be told apart.
      return InputEvent::Touch(event.type == SDL_FINGERDOWN ? Kind::PointerDown
                               : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                            : Kind::PointerMove,
                               event.tfinger.fingerId, event.tfinger.x * mapping.windowWidth,
                               event.tfinger.y * mapping.windowHeight);
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports its values reversed, so the sign is turned back: -1.5 goes out as
      // 1.5. Sideways scrolling is dropped.
      return InputEvent::Wheel(
          static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY),
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                          : event.wheel.preciseY);
    case SDL_KEYDOWN:
      // A key that KeyOf does not know gives no event here; the character it types arrives
      // separately as SDL_TEXTINPUT.
      if (std::optional<InputKey> key = KeyOf(event.key.keysym)) {
        return InputEvent::Key(*key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
      }
      return std::nullopt;
    case SDL_TEXTINPUT:
      return InputEvent::Text(event.text.text);
    default:
      return std::nullopt;
  }
}

std::optional<InputKey> SdlInput::KeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_TAB:
      return InputKey::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return InputKey::Enter;
    case SDLK_SPACE:
      return InputKey::Space;
    case SDLK_BACKSPACE:
      return InputKey::Backspace;
    case SDLK_ESCAPE:
      return InputKey::Escape;
    case SDLK_DELETE:
      return InputKey::Delete;
    case SDLK_v:
      // Without Ctrl the letter is ordinary typing and must not become a command.
      return (key.mod & KMOD_CTRL) ? std::optional(InputKey::Paste) : std::nullopt;
    case SDLK_a:
      return (key.mod & KMOD_CTRL) ? std::optional(InputKey::SelectAll) : std::nullopt;
    case SDLK_LEFT:
      return InputKey::Left;
    case SDLK_RIGHT:
      return InputKey::Right;
    case SDLK_UP:
      return InputKey::Up;
    case SDLK_DOWN:
      return InputKey::Down;
    case SDLK_PAGEUP:
      return InputKey::PageUp;
    case SDLK_PAGEDOWN:
      return InputKey::PageDown;
    case SDLK_HOME:
      return InputKey::Home;
    case SDLK_END:
      return InputKey::End;
    default:
      return std::nullopt;
  }
}

void SdlInput::StartTextInput(const TextInputArea& area) {
  const SDL_Rect hint{area.x, area.y, area.width, area.height};
  // Set before text input starts, so an on-screen keyboard knows the field's place when it opens.
  SDL_SetTextInputRect(&hint);
  SDL_StartTextInput();
}

void SdlInput::StopTextInput() {
  SDL_StopTextInput();
}

std::optional<std::string> SdlInput::ClipboardText() {
  if (!SDL_HasClipboardText()) {
    return std::nullopt;
  }
  // SDL hands over a string that the caller must free, so it is copied first. A failed read gives
  // an empty string, not nullopt.
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}
