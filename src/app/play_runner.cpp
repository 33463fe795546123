/*
 * Runs a play script against the app, one line at a time. Run reads and parses a line, Execute
 * looks its name up in the command table and calls the handler, and a handler reports failure by
 * throwing ScriptError, which Run turns into a message and status 2. While the runner lives, its
 * begin-frame hook feeds input into the engine.
 */
#include "app/play_runner.h"

#include <istream>
#include <optional>
#include <ostream>

#include "app/app_runtime.h"
#include "app/play_script.h"
#include "app/script_error.h"

PlayRunner::PlayRunner(AppRuntime& app, std::ostream& out)
    : app_(app), out_(out), lookup_(app.GetEngine()), input_(app.GetEngine(), &app.Ads()) {
  AdsService& ads = app.Ads();
  app.GetEngine().SetBeginFrameHook([this, &ads] {
    ads.BeginFrame();
    input_.BeginFrame();
  });
}

PlayRunner::~PlayRunner() {
  AdsService& ads = app_.Ads();
  // The old hook captures this runner, so it must be replaced before the runner goes; the ads keep
  // their call at each frame's start.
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
  // One frame runs before the first command is read, so the script meets an app that has already
  // had a frame.
  engine.RunFrame(kDefaultFrame);
  std::string text;
  int line = 0;
  // Handed to each ReadLine call, so the limit applies to the script as a whole, which matters for
  // standard input, whose size is not known beforehand.
  std::size_t budget = PlayScript::kMaxBytes;
  while (!quit_ && !engine.HasQuit()) {
    const PlayScript::Read read = PlayScript::ReadLine(script, text, budget);
    if (read == PlayScript::Read::End) {
      break;
    }
    // Counted before parsing, so lines that hold no command still count and errors give the line's
    // true place in the script.
    ++line;
    if (read == PlayScript::Read::TooLong) {
      // Earlier answers are flushed before the error is written, so the two streams keep their
      // order.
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
  // The app can quit during a command that does not set quit_ itself. A script that merely runs
  // out leaves it false.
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

// Limits are inclusive. Three words for 'step', which allows 0 to 2, give "'step' takes 0 to 2
// arguments"; equal limits print one number.
void PlayRunner::NeedArgs(const PlayCommand& command, std::size_t least, std::size_t most) {
  if (command.args.size() < least || command.args.size() > most) {
    throw ScriptError{"'" + command.name + "' takes " +
                      (least == most ? std::to_string(least)
                                     : std::to_string(least) + " to " + std::to_string(most)) +
                      (most == 1 ? " argument" : " arguments")};
  }
}
