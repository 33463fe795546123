// Reads the command line:
//   protein-diary [--data-dir DIR] [--locale TAG]            open the window
//   protein-diary play [--data-dir DIR] [--locale TAG] FILE  run a play script ('-' = stdin)
//   protein-diary export [--data-dir DIR] [--format csv|json] [FILE|-]  today and every past day
//   protein-diary backup [--data-dir DIR] FILE                          a copy of the store
//   protein-diary restore [--data-dir DIR] FILE                         put a backup back
//   protein-diary import [--data-dir DIR] [--format csv|json] FILE|-    add an export's past days
//   protein-diary --help | --version
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"

struct CommandLine {
  enum class Mode { Window, Play, Export, Backup, Restore, Import, Help, Version };
  enum class Format { Csv, Json };
  Mode mode = Mode::Window;
  AppOptions options;
  std::string script;           // play: the script file, or "-" for standard input
  Format format = Format::Csv;  // export
  std::string output;           // export: the file, or "-" for standard output; backup: the file
  std::string input;  // restore: the backup; import: the export, or "-" for standard input

  // The parsed line, or nothing with `error` set.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
  static const char* Usage();

 private:
  static std::optional<CommandLine> ParseStoreCommand(const std::vector<std::string>& args,
                                                      std::string* error);
};
