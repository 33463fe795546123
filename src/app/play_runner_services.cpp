// How a script sets the scene through the app's services: a key written to the store, the
// scripted ads' events, the selected language, the wall clock, and a screenshot.
#include <cmath>
#include <optional>
#include <string>

#include "app/app_runtime.h"
#include "app/play_runner.h"
#include "app/play_script.h"
#include "app/script_error.h"
#include "platform/ads/scripted_ads.h"
#include "platform/clock/settable_wall_clock.h"

// The type picks the store's setter and the checks on the value. Each refusal throws before a
// setter is called, so a bad line neither changes the key nor reaches the commit at the end.
void PlayRunner::SetPref(const PlayCommand& command) {
  // Two words are enough because the value may be empty, as in `setpref name string`. There is no
  // upper limit, since a string value may hold spaces.
  if (command.args.size() < 2) {
    throw ScriptError{"'setpref' takes a key, a type (int, float or string) and a value"};
  }
  const std::string& key = command.args[0];
  const std::string& type = command.args[1];
  // The value is the rest of the line after the type and one space, as `type` reads texts.
  std::string value;
  // The search for the type starts after the key, so a key that contains the type's name does not
  // mislead it. For `intake int 5` the key ends at 6, the type is found at 7, and the value starts
  // at 7 + 3 + 1 = 11, which gives "5".
  const std::size_t typeAt = command.rest.find(type, command.rest.find(key) + key.size());
  // When the line ends with the type there is no space to skip, and the value stays empty. That is
  // a valid string, but ParseNumber refuses it for the two number types.
  if (typeAt + type.size() < command.rest.size()) {
    value = command.rest.substr(typeAt + type.size() + 1);
  }
  PreferenceStore& prefs = app_.Prefs();
  if (type == "string") {
    prefs.SetString(key, value);
  } else if (type == "int" || type == "float") {
    double number = 0;
    if (!PlayScript::ParseNumber(value, number)) {
      throw ScriptError{"'setpref' wants a number, not '" + value + "'"};
    }
    if (type == "int") {
      // Both tests come before the cast, because converting a double outside the range of int is
      // undefined. 3.0 is stored as 3, while 2.5 and 2147483648 are refused.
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

void PlayRunner::Ad(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  ScriptedAds* ads = app_.Scripted();
  if (!ads) {
    throw ScriptError{"the ads of this run are not scripted"};
  }
  const std::string& what = command.args[0];
  std::optional<std::string> problem;
  // Both words complete a load through the same call, and the flag tells success from failure.
  if (what == "loaded" || what == "load-failed") {
    problem = ads->CompleteOldestLoad(what == "loaded");
  } else if (what == "closed") {
    problem = ads->RaiseClosed();
  } else if (what == "show-failed") {
    problem = ads->RaiseShowFailed();
  } else {
    throw ScriptError{"'ad' takes loaded, load-failed, closed or show-failed, not '" + what + "'"};
  }
  // An empty `problem` means the event was raised; otherwise its text becomes the script's error.
  if (problem) {
    throw ScriptError{*problem};
  }
}

void PlayRunner::Language(const PlayCommand& command) {
  NeedArgs(command, 1, 1);
  app_.Strings().SelectLanguage(command.args[0]);
}

void PlayRunner::Clock(const PlayCommand& command) {
  // `clock TIME` stops the clock there; `clock TIME running` lets it run on with the steps.
  const bool running = command.args.size() == 2 && command.args[1] == "running";
  // Only `running` as the second of exactly two words skips this check. Any other second word is
  // left to the check for a single argument.
  if (!running) {
    NeedArgs(command, 1, 1);
  }
  SettableWallClock* clock = app_.ScriptedClock();
  if (!clock) {
    throw ScriptError{"the clock of this run cannot be set"};
  }
  const std::string& text = command.args[0];
  const std::optional<LocalDateTime> time = LocalDateTime::FromIso(text);
  // The length test holds the text to minutes: YYYY-MM-DDTHH:MM has 16 characters, so a time with
  // seconds is refused even if FromIso reads it.
  if (!time || text.size() != 16) {
    throw ScriptError{"'clock' wants a local time YYYY-MM-DDTHH:MM, not '" + text + "'"};
  }
  clock->Set(*time, running);
}

void PlayRunner::TakeScreenshot(const PlayCommand& command) {
  // The whole rest of the line is the file name, so it may contain spaces.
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
