#include "app/command_line.h"

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string* error) {
  CommandLine line;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "play") {
    line.mode = Mode::Play;
    line.options.headless = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.mode = Mode::Help;
      return line;
    }
    if (arg == "--version") {
      line.mode = Mode::Version;
      return line;
    }
    if (arg == "--data-dir" || arg == "--locale") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = arg + " needs a value";
        return std::nullopt;
      }
      (arg == "--data-dir" ? line.options.dataDirectory : line.options.locale) = args[++i];
      continue;
    }
    if (line.mode == Mode::Play && line.script.empty() && (arg == "-" || arg.rfind('-', 0) != 0)) {
      line.script = arg;
      continue;
    }
    *error = "unexpected argument '" + arg + "'";
    return std::nullopt;
  }
  if (line.mode == Mode::Play && line.script.empty()) {
    *error = "play needs a script file, or - for standard input";
    return std::nullopt;
  }
  return line;
}

const char* CommandLine::Usage() {
  return "usage:\n"
         "  protein-diary [--data-dir DIR] [--locale TAG]            open the window\n"
         "  protein-diary play [--data-dir DIR] [--locale TAG] FILE  run a play script ('-' = "
         "stdin)\n"
         "  protein-diary --help | --version\n"
         "\n"
         "The diary is kept in --data-dir, else $XDG_DATA_HOME/protein-diary, else\n"
         "~/.local/share/protein-diary. The language is --locale (el, de_DE, ...), else the\n"
         "environment (LC_ALL, LC_MESSAGES, LANG), else English.\n";
}
