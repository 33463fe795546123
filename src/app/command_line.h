// Reads the command line:
//   protein-diary [--data-dir DIR] [--locale TAG]            open the window
//   protein-diary play [--data-dir DIR] [--locale TAG] FILE  run a play script ('-' = stdin)
//   protein-diary --help | --version
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"

struct CommandLine {
  enum class Mode { Window, Play, Help, Version };
  Mode mode = Mode::Window;
  AppOptions options;
  std::string script;  // play: the script file, or "-" for standard input

  // The parsed line, or nothing with `error` set.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
  static const char* Usage();
};
