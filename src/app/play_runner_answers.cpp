// The commands that print an answer: what the screen and the objects show, the class-wide
// values, and the store's keys.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/play_runner.h"
#include "app/script_error.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace {

// The final get relies on the value holding a string once int and float are ruled out; std::get
// throws for any other type, so a type added to PrefValue needs its own branch here.
std::string PrefText(const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    return ClassValues::ToText(*i);
  }
  if (const float* f = std::get_if<float>(&value)) {
    return ClassValues::ToText(*f);
  }
  return std::get<std::string>(value);
}

}  // namespace

void PlayRunner::Text(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  GameObject& object = lookup_.FindMade(command.args[0]);
  // A path to a list's row reads the row's first label, as `children` does.
  const bool row = PlayLookup::IsPath(command.args[0]);
  // The row's tree is built before the search below, which looks for a label among the row's
  // children as well.
  if (row) {
    app_.GetEngine().EnsureTreeBuilt(object);
  }
  const Label* rowLabel = row ? object.GetComponentInChildren<Label>() : nullptr;
  // The order decides what is printed: the object's own input field wins over its own label, and a
  // row's first label is the last resort. An object that carries both a field and a label
  // therefore prints the field's text.
  if (auto* field = object.GetComponent<InputField>()) {
    out_ << command.args[0] << '=' << field->Text() << '\n';
  } else if (auto* label = object.GetComponent<Label>()) {
    out_ << command.args[0] << '=' << label->Text() << '\n';
  } else if (rowLabel) {
    out_ << command.args[0] << '=' << rowLabel->Text() << '\n';
  } else {
    throw ScriptError{"'" + command.args[0] + "' is neither a label nor an input field"};
  }
}

void PlayRunner::Children(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  GameObject& object = lookup_.FindMade(command.args[0]);
  // Prints one line a child, with indexes from 0, and nothing for an object without children. Two
  // rows labelled Rice and Tea under `list` print `list[0]=Rice` and `list[1]=Tea`. A child
  // without a label still gets its line, with nothing after the '=', so the printed indexes have
  // no gaps.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    app_.GetEngine().EnsureTreeBuilt(*object.Child(i));
    const Label* label = object.Child(i)->GetComponentInChildren<Label>();
    out_ << command.args[0] << '[' << i << "]=" << (label ? label->Text() : std::string()) << '\n';
  }
}

void PlayRunner::Shown(const PlayCommand& command) {
  NeedArgs(command, 0, 0);
  // The panels, through the engine's type index, in layout order: an object once however
  // many panels it carries.
  std::vector<GameObject*> panels;
  for (Panel* panel : app_.GetEngine().FindComponents<Panel>(Build::Waiting)) {
    if (panel->GetGameObject().IsShown()) {
      panels.push_back(&panel->GetGameObject());
    }
  }
  // std::unique drops only neighbouring repeats, so the sort must come first to bring the entries
  // of one object together.
  std::sort(panels.begin(), panels.end(),
            [](const GameObject* a, const GameObject* b) { return Engine::InLayoutOrder(*a, *b); });
  panels.erase(std::unique(panels.begin(), panels.end()), panels.end());
  std::string names;
  for (const GameObject* object : panels) {
    // The space goes before every name but the first, so panels A and B print `shown=A B`, and no
    // shown panel at all prints `shown=`.
    names += (names.empty() ? "" : " ") + object->Name();
  }
  out_ << "shown=" << names << '\n';
}

void PlayRunner::Value(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  const std::string& name = command.args[0];
  // An unknown name and a known value that cannot be read at the moment are told apart, so the
  // script's error says which of the two happened.
  if (!app_.Values().Has(name)) {
    throw ScriptError{"no value named '" + name + "'"};
  }
  std::optional<std::string> value = app_.Values().Read(name);
  if (!value) {
    throw ScriptError{"'" + name + "' needs exactly one live component of its class"};
  }
  out_ << name << '=' << *value << '\n';
}

void PlayRunner::Pref(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  std::optional<PrefValue> value = app_.Prefs().Find(command.args[0]);
  // A key that is not in the store prints alone, without '='. This keeps it distinct from a stored
  // empty string, which prints as the key followed by '='.
  if (value) {
    out_ << command.args[0] << '=' << PrefText(*value) << '\n';
  } else {
    out_ << command.args[0] << '\n';
  }
}

void PlayRunner::Fill(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  auto* image = lookup_.FindMade(command.args[0]).GetComponent<Image>();
  // The check comes before any output, so an object without an image leaves no half-written line.
  if (!image) {
    throw ScriptError{"'" + command.args[0] + "' is not an image"};
  }
  out_ << command.args[0] << '=' << ClassValues::ToText(image->FillAmount()) << '\n';
}

void PlayRunner::Rotation(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  out_ << command.args[0] << '='
       << ClassValues::ToText(lookup_.FindObject(command.args[0]).Rotation()) << '\n';
}

void PlayRunner::Position(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  // The position is read once, before anything is written, and its three coordinates are printed
  // with one space between them.
  const Vector3 p = lookup_.FindObject(command.args[0]).Position();
  out_ << command.args[0] << '=' << ClassValues::ToText(p.x) << ' ' << ClassValues::ToText(p.y)
       << ' ' << ClassValues::ToText(p.z) << '\n';
}

void PlayRunner::Count(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  // The "#=" marks the number as a count of objects and not a value of one: three objects named
  // Row print `Row#=3`.
  out_ << command.args[0] << "#=" << app_.GetEngine().CountNamed(command.args[0], Build::Waiting)
       << '\n';
}

void PlayRunner::Interactable(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  out_ << command.args[0] << '='
       << ClassValues::ToText(lookup_.FindButton(command.args[0], false).interactable) << '\n';
}
