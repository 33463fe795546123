// Keys, typed text and clicks go through the window's own input logic, as the window's
// events do; `focus` says where the keyboard focus is.
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "app/play_runner.h"
#include "app/script_error.h"
#include "platform/engine/game_object.h"

void PlayRunner::KeyCommand(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  static const std::map<std::string, InputKey> keys = {
      {"Tab", InputKey::Tab},
      {"Enter", InputKey::Enter},
      {"Space", InputKey::Space},
      {"Backspace", InputKey::Backspace},
      {"Escape", InputKey::Escape},
      {"Delete", InputKey::Delete},
      {"Up", InputKey::Up},
      {"Down", InputKey::Down},
      {"Left", InputKey::Left},
      {"Right", InputKey::Right},
      {"PageUp", InputKey::PageUp},
      {"PageDown", InputKey::PageDown},
      {"Home", InputKey::Home},
      {"End", InputKey::End},
      {"Ctrl+A", InputKey::SelectAll},
  };
  // Any key may be held with Shift: "Shift+Tab", "Shift+Home".
  const std::string& name = command.args[0];
  constexpr std::string_view kShift = "Shift+";
  const bool shift = name.starts_with(kShift);
  auto it = keys.find(shift ? name.substr(kShift.size()) : name);
  if (it == keys.end()) {
    throw ScriptError{"no key named '" + name + "'"};
  }
  input_.Handle(InputEvent::Key(it->second, shift));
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
