// protein-diary: opens the window, or runs a play script headless.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"
#include "app/command_line.h"
#include "app/import_command.h"
#include "app/play_runner.h"
#include "app/play_script.h"
#include "app/restore_command.h"
#include "app/store_commands.h"
#include "app/window_entry.h"
#include "platform/files/regular_file.h"
#include "platform/log/log.h"

namespace {

// Follows the link Linux keeps to the running program; where that cannot be read, argv[0] is made
// absolute against the current directory. A program at /opt/diary/protein-diary gives /opt/diary.
std::filesystem::path ExecutableDirectory(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    self = std::filesystem::absolute(argv0, error);
  }
  return self.parent_path();
}

// The script's own file, read whole before the app starts, so a script that cannot be run
// leaves the data directory untouched. Standard input is read as it comes.
std::optional<std::string> ReadScript(const std::string& script, std::string* error) {
  if (script == "-") {
    // A shell can redirect a folder to standard input without complaint, and only reading from it
    // fails, so the kind is checked up front.
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) == 0 && S_ISDIR(info.st_mode)) {
      *error = "cannot read the play script from standard input: it is a folder";
      return std::nullopt;
    }
    // The empty text is only a placeholder: for "-" RunPlay reads std::cin and leaves this text
    // alone.
    return std::string();
  }
  RegularFile::Contents file = RegularFile::Read(script, PlayScript::kMaxBytes);
  if (file.status != RegularFile::Status::Read) {
    *error = "cannot read the play script " + script + ": " +
             (file.status == RegularFile::Status::Missing ? "there is no such file" : file.why);
    return std::nullopt;
  }
  return std::move(file.bytes);
}

int RunPlay(AppRuntime& app, const std::string& script, const std::string& text) {
  PlayRunner runner(app, std::cout);
  runner.SetScreenshot(MakeScreenshotter(app));
  int status = 0;
  if (script == "-") {
    status = runner.Run(std::cin, std::cerr);
  } else {
    // The text becomes a stream, so a file and standard input run through the same
    // PlayRunner::Run.
    std::istringstream file(text);
    status = runner.Run(file, std::cerr);
  }
  // std::_Exit below does not flush C++ streams, so the answers have to leave std::cout here.
  std::cout.flush();
  if (!runner.Quit()) {
    // A script that ends without `quit` ends like a killed app: no quit calls, and nothing
    // beyond what every frame has already committed.
    std::fflush(nullptr);
    // Skips destructors and exit handlers, so the AppRuntime that main owns is not torn down. A
    // script error comes this way too, carrying status 2, because Run then returns without marking
    // a quit.
    std::_Exit(status);
  }
  return status;
}

}  // namespace

// Exit status 2 means a bad command line or an unreadable script, and 1 means the app could not be
// created; otherwise the chosen mode's own run gives the status. The modes handled before the
// script is read return without creating an AppRuntime here.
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
  if (line->mode == CommandLine::Mode::Export) {
    return RunExport(*line, std::cout, std::cerr);
  }
  if (line->mode == CommandLine::Mode::Backup) {
    return RunBackup(*line, std::cerr);
  }
  if (line->mode == CommandLine::Mode::Restore) {
    return RunRestore(*line, std::cout, std::cerr);
  }
  if (line->mode == CommandLine::Mode::Import) {
    return RunImport(*line, std::cin, std::cout, std::cerr);
  }
  line->options.executableDirectory = ExecutableDirectory(argv[0]);
  std::string scriptText;
  if (line->mode == CommandLine::Mode::Play) {
    std::optional<std::string> text = ReadScript(line->script, &error);
    if (!text) {
      std::cerr << "protein-diary: " << error << '\n';
      return 2;
    }
    scriptText = std::move(*text);
    // Set before the app is created, so that what is logged during its start goes to standard
    // output as well.
    Log::SetSink(&Log::StandardOutputSink);
  }
  std::unique_ptr<AppRuntime> app = AppRuntime::Create(line->options, &error);
  if (!app) {
    std::cerr << "protein-diary: " << error << '\n';
    return 1;
  }
  // Scenes and values are registered before Start, which asks for the first scene by name.
  RegisterAppScenes(app->GetEngine().Scenes(), app->Settings(), app->Tables());
  RegisterAppValues(app->Values(), app->GetEngine());
  app->Start(kStartScene);
  if (line->mode == CommandLine::Mode::Play) {
    return RunPlay(*app, line->script, scriptText);
  }
  return RunWindow(*app);
}
