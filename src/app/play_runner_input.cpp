// Keys, typed text and clicks go through the window's own input logic, as the window's
// events do; `focus` says where the keyboard focus is.
#include <map>
#include <ostream>
#include <string>

#include "app/play_runner.h"
#include "app/script_error.h"
#include "platform/engine/game_object.h"

void PlayRunner::KeyCommand(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  static const std::map<std::string, InputEvent> keys = {
      {"Tab", InputEvent::Key(InputKey::Tab)},
      {"Shift+Tab", InputEvent::Key(InputKey::Tab, true)},
      {"Enter", InputEvent::Key(InputKey::Enter)},
      {"Space", InputEvent::Key(InputKey::Space)},
      {"Backspace", InputEvent::Key(InputKey::Backspace)},
      {"Escape", InputEvent::Key(InputKey::Escape)},
      {"Delete", InputEvent::Key(InputKey::Delete)},
      {"Up", InputEvent::Key(InputKey::Up)},
      {"Down", InputEvent::Key(InputKey::Down)},
      {"PageUp", InputEvent::Key(InputKey::PageUp)},
      {"PageDown", InputEvent::Key(InputKey::PageDown)},
      {"Home", InputEvent::Key(InputKey::Home)},
      {"End", InputEvent::Key(InputKey::End)},
  };
  auto it = keys.find(command.args[0]);
  if (it == keys.end()) {
    throw ScriptError{"no key named '" + command.args[0] + "'"};
  }
  input_.Handle(it->second);
}

void PlayRunner::Keys(const PlayCommand& command) {
  input_.Handle(InputEvent::Text(command.rest));
}

void PlayRunner::Click(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  GameObject& object = lookup_.FindObject(command.args[0]);
  if (!object.IsShown()) {
    throw ScriptError{"'" + command.args[0] + "' is not shown"};
  }
  // The middle of the object, in the window points of a window the canvas's own size.
  const Vector3 at = object.Position();
  const PointerMapping& mapping = input_.Mapping();
  const float x = mapping.ToWindowX(at.x + object.Size().width / 2);
  const float y = mapping.ToWindowY(at.y + object.Size().height / 2);
  input_.Handle(InputEvent::Pointer(InputEvent::Kind::PointerDown, x, y));
  input_.Handle(InputEvent::Pointer(InputEvent::Kind::PointerUp, x, y));
}

void PlayRunner::Focus(const PlayCommand& command) {
  NeedArgs(command, 0, 0);
  const GameObject* focused = input_.State().focused.Get();
  out_ << "focus=" << (focused ? focused->Name() : std::string()) << '\n';
}
