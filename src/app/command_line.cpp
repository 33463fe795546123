/*
 * Turns the arguments, without the program's own name, into a CommandLine, or into an error text
 * and no result. The first argument picks the path: export, backup, restore and import go to
 * ParseStoreCommand, while `play` and the window share the loop in Parse. Both loops read from
 * left to right and end at the first --help or the first argument they cannot use, so what stands
 * earlier decides. Files are only named here, not opened.
 */
#include "app/command_line.h"

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string* error) {
  CommandLine line;
  std::size_t i = 0;
  // `play` counts only in first place: in `--data-dir d play` the mode stays Window, and `play`
  // ends as an unexpected argument.
  if (!args.empty() && args[0] == "play") {
    line.mode = Mode::Play;
    line.options.headless = true;
    i = 1;
  } else if (!args.empty() && (args[0] == "export" || args[0] == "backup" || args[0] == "restore" ||
                               args[0] == "import")) {
    return ParseStoreCommand(args, error);
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once, leaving the rest unchecked: `--help --bogus` gives the help, `--bogus
    // --help` an error.
    if (arg == "--help" || arg == "-h") {
      line.mode = Mode::Help;
      return line;
    }
    if (arg == "--version") {
      line.mode = Mode::Version;
      return line;
    }
    if (arg == "--data-dir" || arg == "--locale") {
      // An empty value is refused like a missing one. Otherwise the next argument is taken
      // whatever it looks like, so `--locale --help` sets the locale to `--help`. When an option
      // is repeated, the last value wins.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = arg + " needs a value";
        return std::nullopt;
      }
      (arg == "--data-dir" ? line.options.dataDirectory : line.options.locale) = args[++i];
      continue;
    }
    // A lone `-` is a script, but other arguments that begin with a dash are not. A second file
    // finds `script` filled and falls through to the error. An empty argument leaves `script`
    // empty, so the check after the loop reports it as missing.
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

std::optional<CommandLine> CommandLine::ParseStoreCommand(const std::vector<std::string>& args,
                                                          std::string* error) {
  CommandLine line;
  const std::string& command = args[0];
  // Parse sends only four command names here, so the last branch can only be import.
  line.mode = command == "export"    ? Mode::Export
              : command == "backup"  ? Mode::Backup
              : command == "restore" ? Mode::Restore
                                     : Mode::Import;
  // The commands that take a format read or write a stream, so standard input or output may
  // stand for their file; a store is never a stream.
  const bool hasFormat = line.mode == Mode::Export || line.mode == Mode::Import;
  // A reference into `line`: assigning `file` below fills `output` for export and backup, and
  // `input` for restore and import.
  std::string& file =
      line.mode == Mode::Export || line.mode == Mode::Backup ? line.output : line.input;
  bool haveFile = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.mode = Mode::Help;
      return line;
    }
    // For backup and restore, --format does not match here and ends as an unexpected argument.
    if (arg == "--data-dir" || (arg == "--format" && hasFormat)) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = arg + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (arg == "--data-dir") {
        line.options.dataDirectory = value;
      } else if (value == "csv" || value == "json") {
        line.format = value == "csv" ? Format::Csv : Format::Json;
      } else {
        *error = "--format takes csv or json, not '" + value + "'";
        return std::nullopt;
      }
      continue;
    }
    // Takes one file only. `-` passes just for the commands with a format, so `export -` is
    // accepted and `backup -` is an error. An empty argument is refused here, not taken as a file.
    if (!haveFile && (arg == "-" || arg.rfind('-', 0) != 0) && !arg.empty() &&
        !(arg == "-" && !hasFormat)) {
      file = arg;
      haveFile = true;
      continue;
    }
    *error = "unexpected argument '" + arg + "' for " + command;
    return std::nullopt;
  }
  // Only export can do without a file, and then writes to standard output. The default case is
  // import, the one mode left, since help has already returned.
  if (!haveFile) {
    switch (line.mode) {
      case Mode::Export:
        file = "-";
        break;
      case Mode::Backup:
        *error = "backup needs the file to write the copy to";
        return std::nullopt;
      case Mode::Restore:
        *error = "restore needs the backup file to put back";
        return std::nullopt;
      default:
        *error = "import needs the exported file, or - for standard input";
        return std::nullopt;
    }
  }
  return line;
}

// Written by hand, so a change to the options above has to be repeated here.
const char* CommandLine::Usage() {
  return "usage:\n"
         "  protein-diary [--data-dir DIR] [--locale TAG]            open the window\n"
         "  protein-diary play [--data-dir DIR] [--locale TAG] FILE  run a play script ('-' = "
         "stdin)\n"
         "  protein-diary export [--data-dir DIR] [--format csv|json] [FILE|-]  today and every "
         "past day\n"
         "  protein-diary backup [--data-dir DIR] FILE                          a consistent copy "
         "of the store\n"
         "  protein-diary restore [--data-dir DIR] FILE                         put a backup back "
         "(no app running)\n"
         "  protein-diary import [--data-dir DIR] [--format csv|json] FILE|-    add the past days "
         "of an export\n"
         "  protein-diary --help | --version\n"
         "\n"
         "The diary is kept in --data-dir, else $XDG_DATA_HOME/protein-diary, else\n"
         "~/.local/share/protein-diary. The language is --locale (el, de_DE, ...), else the\n"
         "environment (LC_ALL, LC_MESSAGES, LANG), else English. export and backup only read\n"
         "the store, and work while the app runs on the same data directory; restore and\n"
         "import refuse while an app runs on it, and change nothing when they fail.\n";
}
