// protein-diary: opens the window, or runs a play script headless.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"
#include "app/command_line.h"
#include "app/play_runner.h"
#include "app/window_entry.h"
#include "platform/log/log.h"

namespace {

std::filesystem::path ExecutableDirectory(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    self = std::filesystem::absolute(argv0, error);
  }
  return self.parent_path();
}

int RunPlay(AppRuntime& app, const std::string& script) {
  PlayRunner runner(app, std::cout);
  runner.SetScreenshot(MakeScreenshotter(app));
  int status = 0;
  if (script == "-") {
    status = runner.Run(std::cin, std::cerr);
  } else {
    std::ifstream file(script);
    if (!file) {
      std::cerr << "protein-diary: cannot read the play script " << script << '\n';
      return 2;
    }
    status = runner.Run(file, std::cerr);
  }
  std::cout.flush();
  if (!runner.Quit()) {
    // A script that ends without `quit` ends like a killed app: no quit calls, and nothing
    // beyond what every frame has already committed.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<CommandLine> line = CommandLine::Parse(args, &error);
  if (!line) {
    std::cerr << "protein-diary: " << error << "\n\n" << CommandLine::Usage();
    return 2;
  }
  if (line->mode == CommandLine::Mode::Help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (line->mode == CommandLine::Mode::Version) {
    std::cout << "protein-diary " << PROTEIN_DIARY_VERSION << '\n';
    return 0;
  }
  line->options.executableDirectory = ExecutableDirectory(argv[0]);
  if (line->mode == CommandLine::Mode::Play) {
    Log::SetSink(&Log::StandardOutputSink);
  }
  std::unique_ptr<AppRuntime> app = AppRuntime::Create(line->options, &error);
  if (!app) {
    std::cerr << "protein-diary: " << error << '\n';
    return 1;
  }
  RegisterAppScenes(app->GetEngine().Scenes(), app->Settings());
  RegisterAppValues(app->Values(), app->GetEngine());
  app->Start(kStartScene);
  if (line->mode == CommandLine::Mode::Play) {
    return RunPlay(*app, line->script);
  }
  return RunWindow(*app);
}
