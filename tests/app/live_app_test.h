// A fixture for tests of the whole app in this process, headless as `play` runs it, on a data
// directory of the test's own: the store's VFS can be one that fails as a test asks, and its
// file can be changed between runs. Every line of the log is collected as `play` prints it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_runtime.h"
#include "app/play_runner.h"
#include "diary/calculator.h"
#include "headless_app.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "scene/beef_script.h"
#include "scene/input_field_manager.h"
#include "target/protein_intake.h"

class LiveAppTest : public ::testing::Test {
 protected:
  LiveAppTest()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          out_ << (level == LogLevel::Info ? "log: " : "error: ") << line << '\n';
        })) {}
  ~LiveAppTest() override { Log::SetSink(std::move(previous_)); }

  // Starts the app as a new run of the program does, with the class-wide values of a fresh
  // start; `vfs` names the store's SQLite VFS (empty for the system's own).
  std::unique_ptr<AppRuntime> Start(const std::string& locale = "en",
                                    const std::string& vfs = std::string()) {
    out_.str("");
    calculator::ResetClassValues();
    ProteinIntake::ResetClassValues();
    InputFieldManager::ResetClassValues();
    beefScript::ResetClassValues();
    return headless_app::Start(scratch_.Path(), locale, vfs);
  }
  // Runs a script on the app and returns what it printed, the log lines among it.
  std::string Play(AppRuntime& app, const std::string& script) {
    out_.str("");
    PlayRunner runner(app, out_);
    std::istringstream in(script);
    std::ostringstream errors;
    EXPECT_EQ(runner.Run(in, errors), 0) << errors.str();
    return out_.str();
  }
  // The log lines and answers collected since the last Start or Play began.
  std::string Collected() const { return out_.str(); }
  std::filesystem::path StoreFile() const { return scratch_.Path() / "prefs.sqlite3"; }

  ScratchDirectory scratch_;
  std::ostringstream out_;
  Log::Sink previous_;
};
