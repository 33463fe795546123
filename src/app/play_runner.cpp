#include "app/play_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

#include "app/app_runtime.h"
#include "app/play_script.h"
#include "platform/ads/scripted_ads.h"
#include "platform/engine/settable_wall_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr double kDefaultFrame = 0.02;

bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool ParseCount(const std::string& text, long& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end && out >= 0;
}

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

PlayRunner::PlayRunner(AppRuntime& app, std::ostream& out)
    : app_(app), out_(out), input_(app.GetEngine(), &app.Ads()) {
  AdsService& ads = app.Ads();
  app.GetEngine().SetBeginFrameHook([this, &ads] {
    ads.BeginFrame();
    input_.BeginFrame();
  });
}

PlayRunner::~PlayRunner() {
  AdsService& ads = app_.Ads();
  app_.GetEngine().SetBeginFrameHook([&ads] { ads.BeginFrame(); });
}

const std::map<std::string, PlayRunner::Handler>& PlayRunner::Commands() {
  static const std::map<std::string, Handler> commands = {
      {"press", &PlayRunner::Press},
      {"type", &PlayRunner::Type},
      {"step", &PlayRunner::Step},
      {"text", &PlayRunner::Text},
      {"children", &PlayRunner::Children},
      {"shown", &PlayRunner::Shown},
      {"value", &PlayRunner::Value},
      {"pref", &PlayRunner::Pref},
      {"setpref", &PlayRunner::SetPref},
      {"fill", &PlayRunner::Fill},
      {"rotation", &PlayRunner::Rotation},
      {"position", &PlayRunner::Position},
      {"count", &PlayRunner::Count},
      {"scroll", &PlayRunner::Scroll},
      {"interactable", &PlayRunner::Interactable},
      {"ad", &PlayRunner::Ad},
      {"language", &PlayRunner::Language},
      {"screenshot", &PlayRunner::TakeScreenshot},
      {"quit", &PlayRunner::QuitCommand},
      {"key", &PlayRunner::KeyCommand},
      {"keys", &PlayRunner::Keys},
      {"click", &PlayRunner::Click},
      {"focus", &PlayRunner::Focus},
      {"clock", &PlayRunner::Clock},
  };
  return commands;
}

int PlayRunner::Run(std::istream& script, std::ostream& errors) {
  Engine& engine = app_.GetEngine();
  engine.RunFrame(kDefaultFrame);
  std::string text;
  int line = 0;
  std::size_t budget = PlayScript::kMaxBytes;
  while (!quit_ && !engine.HasQuit()) {
    const PlayScript::Read read = PlayScript::ReadLine(script, text, budget);
    if (read == PlayScript::Read::End) {
      break;
    }
    ++line;
    if (read == PlayScript::Read::TooLong) {
      out_.flush();
      errors << "script error: line " << line << ": the script is longer than "
             << (PlayScript::kMaxBytes >> 20) << " MiB" << std::endl;
      return 2;
    }
    std::optional<PlayCommand> command = PlayScript::ParseLine(text, line);
    if (!command) {
      continue;
    }
    try {
      Execute(*command);
    } catch (const ScriptError& error) {
      out_.flush();
      errors << "script error: line " << line << ": " << error.why << std::endl;
      return 2;
    }
    out_.flush();
  }
  quit_ = quit_ || engine.HasQuit();
  return 0;
}

void PlayRunner::Execute(const PlayCommand& command) {
  const auto& commands = Commands();
  auto it = commands.find(command.name);
  if (it == commands.end()) {
    throw ScriptError{"unknown command '" + command.name + "'"};
  }
  (this->*(it->second))(command);
}

void PlayRunner::NeedArgs(const PlayCommand& command, std::size_t least, std::size_t most) {
  if (command.args.size() < least || command.args.size() > most) {
    throw ScriptError{"'" + command.name + "' takes " +
                      (least == most ? std::to_string(least)
                                     : std::to_string(least) + " to " + std::to_string(most)) +
                      (most == 1 ? " argument" : " arguments")};
  }
}

bool PlayRunner::IsPath(const std::string& name) {
  return name.find('[') != std::string::npos || name.find('/') != std::string::npos;
}

namespace {

// The objects named `name` at or below `object`, in layout order.
void CollectNamed(GameObject& object, const std::string& name, std::vector<GameObject*>* found) {
  if (object.Name() == name) {
    found->push_back(&object);
  }
  for (const auto& child : object.Children()) {
    CollectNamed(*child, name, found);
  }
}

}  // namespace

GameObject& PlayRunner::FindPath(const std::string& path) const {
  GameObject* current = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string step =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string name = step;
    std::optional<std::size_t> index;
    if (const auto open = step.find('['); open != std::string::npos) {
      long number = 0;
      if (step.back() != ']' ||
          !ParseCount(step.substr(open + 1, step.size() - open - 2), number)) {
        throw ScriptError{"'" + path + "' is not a path of the form PARENT[i]/NAME"};
      }
      name = step.substr(0, open);
      index = static_cast<std::size_t>(number);
    }
    if (name.empty()) {
      throw ScriptError{"'" + path + "' is not a path of the form PARENT[i]/NAME"};
    }
    if (!current) {
      current = &FindObject(name);
    } else {
      std::vector<GameObject*> inside;
      for (const auto& child : current->Children()) {
        CollectNamed(*child, name, &inside);
      }
      std::vector<GameObject*> shown;
      std::copy_if(inside.begin(), inside.end(), std::back_inserter(shown),
                   [](GameObject* object) { return object->IsShown(); });
      if (inside.size() != 1 && shown.size() != 1) {
        throw ScriptError{
            inside.empty()
                ? "no object named '" + name + "' in '" + path.substr(0, start - 1) + "'"
                : "ambiguous name '" + name + "' in '" + path.substr(0, start - 1) + "'"};
      }
      current = inside.size() == 1 ? inside.front() : shown.front();
    }
    if (index) {
      if (*index >= current->ChildCount()) {
        throw ScriptError{"'" + name + "' has " + std::to_string(current->ChildCount()) +
                          " children, so there is no " + step};
      }
      current = current->Child(*index);
    }
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }
  return *current;
}

GameObject& PlayRunner::FindObject(const std::string& name) const {
  if (IsPath(name)) {
    return FindPath(name);
  }
  // Through the engine's name index: the cost is what carries the name, not the whole tree.
  std::size_t count = 0;
  GameObject* only = nullptr;
  std::vector<GameObject*> shown;
  app_.GetEngine().ForEachNamed(name, [&](GameObject& object) {
    ++count;
    only = &object;
    if (object.IsShown()) {
      shown.push_back(&object);
    }
  });
  if (count == 0) {
    throw ScriptError{"no object named '" + name + "'"};
  }
  if (count == 1) {
    return *only;
  }
  if (shown.size() == 1) {
    return *shown.front();
  }
  throw ScriptError{"ambiguous name '" + name + "' (" + std::to_string(count) + " objects, " +
                    std::to_string(shown.size()) + " shown)"};
}

Button& PlayRunner::FindButton(const std::string& name, bool mustBeShown) const {
  if (IsPath(name)) {
    GameObject& object = FindPath(name);
    auto* button = object.GetComponent<Button>();
    if (!button) {
      throw ScriptError{"'" + name + "' is not a button"};
    }
    if (mustBeShown && (!object.IsShown() || !button->interactable)) {
      throw ScriptError{"no shown, interactable button '" + name + "'"};
    }
    return *button;
  }
  const Engine& engine = app_.GetEngine();
  auto takes = [mustBeShown](const Button& button) {
    return !mustBeShown || (button.GetGameObject().IsShown() && button.interactable);
  };
  // A button whose object has the name wins over one bound to an operation of that name;
  // only when none of the first kind qualifies are all buttons searched for the second.
  std::vector<Button*> found;
  engine.ForEachNamed(name, [&](GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      auto* button = dynamic_cast<Button*>(object.ComponentAt(i));
      if (button && takes(*button)) {
        found.push_back(button);
      }
    }
  });
  if (found.empty()) {
    for (Button* button : engine.FindComponents<Button>()) {
      if (button->GetGameObject().Name() != name && button->Operation() == name && takes(*button)) {
        found.push_back(button);
      }
    }
  }
  if (!mustBeShown && found.size() > 1) {
    std::vector<Button*> shown;
    for (Button* button : found) {
      if (button->GetGameObject().IsShown()) {
        shown.push_back(button);
      }
    }
    if (shown.size() == 1) {
      return *shown.front();
    }
  }
  if (found.empty()) {
    throw ScriptError{std::string(mustBeShown ? "no shown, interactable button '" : "no button '") +
                      name + "'"};
  }
  if (found.size() > 1) {
    throw ScriptError{"ambiguous button '" + name + "' (" + std::to_string(found.size()) +
                      " match)"};
  }
  return *found.front();
}

void PlayRunner::Press(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  if (app_.Ads().CoversScreen()) {
    throw ScriptError{"a full-screen ad covers the screen"};
  }
  FindButton(command.args[0], true).Press();
}

void PlayRunner::Type(const PlayCommand& command) {
  if (command.args.empty()) {
    throw ScriptError{"'type' takes a field name and a text"};
  }
  const std::string& name = command.args[0];
  // The text is the rest of the line after the name and one space, exactly as written.
  std::string text;
  const std::size_t at = command.rest.find(name);
  const std::size_t after = at + name.size();
  if (after < command.rest.size()) {
    text = command.rest.substr(after + 1);
  }
  InputField* found = nullptr;
  if (IsPath(name)) {
    GameObject& object = FindPath(name);
    found = object.GetComponent<InputField>();
    if (!found || !object.IsShown()) {
      throw ScriptError{"no shown input field '" + name + "'"};
    }
    found->SetText(text);
    return;
  }
  bool ambiguous = false;
  app_.GetEngine().ForEachNamed(name, [&](GameObject& object) {
    if (auto* field = object.GetComponent<InputField>(); field && object.IsShown()) {
      ambiguous = ambiguous || found;
      found = field;
    }
  });
  if (ambiguous) {
    throw ScriptError{"ambiguous input field '" + name + "'"};
  }
  if (!found) {
    throw ScriptError{"no shown input field '" + name + "'"};
  }
  found->SetTypedText(text);
}

void PlayRunner::Step(const PlayCommand& command) {
  NeedArgs(command, 0, 2);
  long frames = 1;
  double deltaTime = kDefaultFrame;
  if (!command.args.empty() && !ParseCount(command.args[0], frames)) {
    throw ScriptError{"'step' wants a number of frames, not '" + command.args[0] + "'"};
  }
  if (command.args.size() == 2 && (!ParseNumber(command.args[1], deltaTime) || deltaTime < 0)) {
    throw ScriptError{"'step' wants a frame time in seconds, not '" + command.args[1] + "'"};
  }
  Engine& engine = app_.GetEngine();
  for (long i = 0; i < frames && !engine.HasQuit(); ++i) {
    engine.RunFrame(deltaTime);
  }
  quit_ = engine.HasQuit();
}

void PlayRunner::Text(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  GameObject& object = FindObject(command.args[0]);
  // A path to a list's row reads the row's first label, as `children` does.
  const Label* rowLabel =
      IsPath(command.args[0]) ? object.GetComponentInChildren<Label>() : nullptr;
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
  GameObject& object = FindObject(command.args[0]);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const Label* label = object.Child(i)->GetComponentInChildren<Label>();
    out_ << command.args[0] << '[' << i << "]=" << (label ? label->Text() : std::string()) << '\n';
  }
}

void PlayRunner::Shown(const PlayCommand& command) {
  NeedArgs(command, 0, 0);
  // The panels, through the engine's type index, in layout order: an object once however
  // many panels it carries.
  std::vector<GameObject*> panels;
  for (Panel* panel : app_.GetEngine().FindComponents<Panel>()) {
    if (panel->GetGameObject().IsShown()) {
      panels.push_back(&panel->GetGameObject());
    }
  }
  std::sort(panels.begin(), panels.end(),
            [](const GameObject* a, const GameObject* b) { return Engine::InLayoutOrder(*a, *b); });
  panels.erase(std::unique(panels.begin(), panels.end()), panels.end());
  std::string names;
  for (const GameObject* object : panels) {
    names += (names.empty() ? "" : " ") + object->Name();
  }
  out_ << "shown=" << names << '\n';
}

void PlayRunner::Value(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  const std::string& name = command.args[0];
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
  if (value) {
    out_ << command.args[0] << '=' << PrefText(*value) << '\n';
  } else {
    out_ << command.args[0] << '\n';
  }
}

void PlayRunner::SetPref(const PlayCommand& command) {
  if (command.args.size() < 2) {
    throw ScriptError{"'setpref' takes a key, a type (int, float or string) and a value"};
  }
  const std::string& key = command.args[0];
  const std::string& type = command.args[1];
  // The value is the rest of the line after the type and one space, as `type` reads texts.
  std::string value;
  const std::size_t typeAt = command.rest.find(type, command.rest.find(key) + key.size());
  if (typeAt + type.size() < command.rest.size()) {
    value = command.rest.substr(typeAt + type.size() + 1);
  }
  PreferenceStore& prefs = app_.Prefs();
  if (type == "string") {
    prefs.SetString(key, value);
  } else if (type == "int" || type == "float") {
    double number = 0;
    if (!ParseNumber(value, number)) {
      throw ScriptError{"'setpref' wants a number, not '" + value + "'"};
    }
    if (type == "int") {
      if (number != std::floor(number) || std::fabs(number) > 2147483647.0) {
        throw ScriptError{"'setpref' wants a whole 32-bit number, not '" + value + "'"};
      }
      prefs.SetInt(key, static_cast<int>(number));
    } else {
      prefs.SetFloat(key, static_cast<float>(number));
    }
  } else {
    throw ScriptError{"'setpref' knows the types int, float and string, not '" + type + "'"};
  }
  prefs.Commit();
}

void PlayRunner::Fill(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  auto* image = FindObject(command.args[0]).GetComponent<Image>();
  if (!image) {
    throw ScriptError{"'" + command.args[0] + "' is not an image"};
  }
  out_ << command.args[0] << '=' << ClassValues::ToText(image->FillAmount()) << '\n';
}

void PlayRunner::Rotation(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  out_ << command.args[0] << '=' << ClassValues::ToText(FindObject(command.args[0]).Rotation())
       << '\n';
}

void PlayRunner::Position(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  const Vector3 p = FindObject(command.args[0]).Position();
  out_ << command.args[0] << '=' << ClassValues::ToText(p.x) << ' ' << ClassValues::ToText(p.y)
       << ' ' << ClassValues::ToText(p.z) << '\n';
}

void PlayRunner::Count(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  out_ << command.args[0] << "#=" << app_.GetEngine().CountNamed(command.args[0]) << '\n';
}

void PlayRunner::Scroll(const PlayCommand& command) {
  NeedArgs(command, 2, 2);
  auto* view = FindObject(command.args[0]).GetComponent<ScrollView>();
  if (!view) {
    throw ScriptError{"'" + command.args[0] + "' is not a scrollable container"};
  }
  double dy = 0;
  if (!ParseNumber(command.args[1], dy)) {
    throw ScriptError{"'scroll' wants a distance, not '" + command.args[1] + "'"};
  }
  view->ScrollBy(static_cast<float>(dy));
}

void PlayRunner::Interactable(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  out_ << command.args[0] << '='
       << ClassValues::ToText(FindButton(command.args[0], false).interactable) << '\n';
}

void PlayRunner::Ad(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  ScriptedAds* ads = app_.Scripted();
  if (!ads) {
    throw ScriptError{"the ads of this run are not scripted"};
  }
  const std::string& what = command.args[0];
  std::optional<std::string> problem;
  if (what == "loaded" || what == "load-failed") {
    problem = ads->CompleteOldestLoad(what == "loaded");
  } else if (what == "closed") {
    problem = ads->RaiseClosed();
  } else if (what == "show-failed") {
    problem = ads->RaiseShowFailed();
  } else {
    throw ScriptError{"'ad' takes loaded, load-failed, closed or show-failed, not '" + what + "'"};
  }
  if (problem) {
    throw ScriptError{*problem};
  }
}

void PlayRunner::Language(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  app_.Strings().SelectLanguage(command.args[0]);
}

void PlayRunner::TakeScreenshot(const PlayCommand& command) {
  if (command.rest.empty()) {
    throw ScriptError{"'screenshot' takes a file name"};
  }
  if (!screenshot_) {
    throw ScriptError{"this build has no renderer for screenshots"};
  }
  std::string error;
  if (!screenshot_(command.rest, input_.State(), &error)) {
    throw ScriptError{"cannot write the screenshot: " + error};
  }
}

void PlayRunner::Clock(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  SettableWallClock* clock = app_.ScriptedClock();
  if (!clock) {
    throw ScriptError{"the clock of this run cannot be set"};
  }
  const std::string& text = command.args[0];
  const std::optional<LocalDateTime> time = LocalDateTime::FromIso(text);
  if (!time || text.size() != 16) {
    throw ScriptError{"'clock' wants a local time YYYY-MM-DDTHH:MM, not '" + text + "'"};
  }
  clock->Set(*time);
}

void PlayRunner::QuitCommand(const PlayCommand& command) {
  NeedArgs(command, 0, 0);
  app_.GetEngine().RunQuitSequence();
  quit_ = true;
}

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
  GameObject& object = FindObject(command.args[0]);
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
