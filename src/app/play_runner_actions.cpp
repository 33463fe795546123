// What a user does: pressing a button, typing into a field, letting frames pass, scrolling a
// list, and quitting.
#include <ostream>
#include <string>

#include "app/app_runtime.h"
#include "app/play_runner.h"
#include "app/play_script.h"
#include "app/script_error.h"
#include "platform/clock/settable_wall_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"

void PlayRunner::Press(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  if (app_.Ads().CoversScreen()) {
    throw ScriptError{"a full-screen ad covers the screen"};
  }
  lookup_.FindButton(command.args[0], true).Press();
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
  lookup_.FindShownField(name).SetTypedText(text);
}

void PlayRunner::Step(const PlayCommand& command) {
  NeedArgs(command, 0, 2);
  long frames = 1;
  double deltaTime = kDefaultFrame;
  if (!command.args.empty() && !PlayScript::ParseCount(command.args[0], frames)) {
    throw ScriptError{"'step' wants a number of frames, not '" + command.args[0] + "'"};
  }
  if (command.args.size() == 2 &&
      (!PlayScript::ParseNumber(command.args[1], deltaTime) || deltaTime < 0)) {
    throw ScriptError{"'step' wants a frame time in seconds, not '" + command.args[1] + "'"};
  }
  Engine& engine = app_.GetEngine();
  SettableWallClock* clock = app_.ScriptedClock();
  for (long i = 0; i < frames && !engine.HasQuit(); ++i) {
    // The frame's time passes on a running clock before the frame sees it.
    if (clock) {
      clock->Advance(deltaTime);
    }
    engine.RunFrame(deltaTime);
  }
  quit_ = engine.HasQuit();
}

void PlayRunner::Scroll(const PlayCommand& command) {
  NeedArgs(command, 2, 2);
  auto* view = lookup_.FindMade(command.args[0]).GetComponent<ScrollView>();
  if (!view) {
    throw ScriptError{"'" + command.args[0] + "' is not a scrollable container"};
  }
  double dy = 0;
  if (!PlayScript::ParseNumber(command.args[1], dy)) {
    throw ScriptError{"'scroll' wants a distance, not '" + command.args[1] + "'"};
  }
  view->ScrollBy(static_cast<float>(dy));
}

void PlayRunner::QuitCommand(const PlayCommand& command) {
  NeedArgs(command, 0, 0);
  app_.GetEngine().RunQuitSequence();
  quit_ = true;
}
