// PlayRunner drives the real app headless from a play script, as a user would: one command a
// line, answers and log lines on standard output, script errors on standard error with exit
// status 2. Each command is one small function in a table, so adding a command is one entry;
// the functions live in play_runner_*.cpp by concern, and PlayLookup finds what they name.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "app/play_command.h"
#include "app/play_lookup.h"
#include "platform/input/input_router.h"

class AppRuntime;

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
  using Handler = void (PlayRunner::*)(const PlayCommand&);

  // A frame's time where a script gives none: one fixed tick a frame.
  static constexpr double kDefaultFrame = 0.02;

  static const std::map<std::string, Handler>& Commands();
  void Execute(const PlayCommand& command);

  // What a user does (play_runner_actions.cpp).
  void Press(const PlayCommand& command);
  void Type(const PlayCommand& command);
  void Step(const PlayCommand& command);
  void Scroll(const PlayCommand& command);
  void QuitCommand(const PlayCommand& command);
  // Through the window's own input logic (play_runner_input.cpp).
  void KeyCommand(const PlayCommand& command);
  void Keys(const PlayCommand& command);
  void Click(const PlayCommand& command);
  void Focus(const PlayCommand& command);
  // What prints an answer (play_runner_answers.cpp).
  void Text(const PlayCommand& command);
  void Children(const PlayCommand& command);
  void Shown(const PlayCommand& command);
  void Value(const PlayCommand& command);
  void Pref(const PlayCommand& command);
  void Fill(const PlayCommand& command);
  void Rotation(const PlayCommand& command);
  void Position(const PlayCommand& command);
  void Count(const PlayCommand& command);
  void Interactable(const PlayCommand& command);
  // The app's services as a script sets them (play_runner_services.cpp).
  void SetPref(const PlayCommand& command);
  void Ad(const PlayCommand& command);
  void Language(const PlayCommand& command);
  void Clock(const PlayCommand& command);
  void TakeScreenshot(const PlayCommand& command);

  // Throws a ScriptError unless the command has `least` to `most` words.
  static void NeedArgs(const PlayCommand& command, std::size_t least, std::size_t most);

  AppRuntime& app_;
  std::ostream& out_;
  PlayLookup lookup_;
  Screenshot screenshot_;
  InputRouter input_;
  bool quit_ = false;
};
