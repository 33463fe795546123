// PlayRunner drives the real app headless from a play script, as a user would: one command a
// line, answers and log lines on standard output, script errors on standard error with exit
// status 2. Each command is one small function in a table, so adding a command is one entry.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "app/play_command.h"
#include "platform/input/input_router.h"

class AppRuntime;
class Button;
class GameObject;

class PlayRunner {
 public:
  // Draws the current frame to a PNG, with what the input shows (the keyboard focus, a held
  // button); set by the program when it has a renderer.
  using Screenshot =
      std::function<bool(const std::string& file, const InputState& input, std::string* error)>;

  // Input reaches the app through the window's own input logic, taken at each frame's start.
  PlayRunner(AppRuntime& app, std::ostream& out);
  ~PlayRunner();
  PlayRunner(const PlayRunner&) = delete;
  PlayRunner& operator=(const PlayRunner&) = delete;
  void SetScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }

  // Runs the first frame, then every command of `script`. Returns the exit status; `quit`
  // (or the app quitting) ends the script with 0.
  int Run(std::istream& script, std::ostream& errors);
  // Whether the run ended with an orderly quit.
  bool Quit() const { return quit_; }

 private:
  struct ScriptError {
    std::string why;
  };
  using Handler = void (PlayRunner::*)(const PlayCommand&);

  static const std::map<std::string, Handler>& Commands();
  void Execute(const PlayCommand& command);

  void Press(const PlayCommand& command);
  void Type(const PlayCommand& command);
  void Step(const PlayCommand& command);
  void Text(const PlayCommand& command);
  void Children(const PlayCommand& command);
  void Shown(const PlayCommand& command);
  void Value(const PlayCommand& command);
  void Pref(const PlayCommand& command);
  void SetPref(const PlayCommand& command);
  void Fill(const PlayCommand& command);
  void Rotation(const PlayCommand& command);
  void Position(const PlayCommand& command);
  void Count(const PlayCommand& command);
  void Scroll(const PlayCommand& command);
  void Interactable(const PlayCommand& command);
  void Ad(const PlayCommand& command);
  void Language(const PlayCommand& command);
  void TakeScreenshot(const PlayCommand& command);
  void QuitCommand(const PlayCommand& command);
  void KeyCommand(const PlayCommand& command);
  void Keys(const PlayCommand& command);
  void Click(const PlayCommand& command);
  void Focus(const PlayCommand& command);
  void Clock(const PlayCommand& command);

  // The one object named `name`; among several, the one shown. A path "PARENT[i]/NAME" names
  // the object NAME inside the i-th child of PARENT, and "PARENT[i]" that child. Throws
  // ScriptError otherwise.
  GameObject& FindObject(const std::string& name) const;
  GameObject& FindPath(const std::string& path) const;
  static bool IsPath(const std::string& name);
  Button& FindButton(const std::string& name, bool mustBeShown) const;
  static void NeedArgs(const PlayCommand& command, std::size_t least, std::size_t most);

  AppRuntime& app_;
  std::ostream& out_;
  Screenshot screenshot_;
  InputRouter input_;
  bool quit_ = false;
};
