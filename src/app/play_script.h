// Reads play scripts: one command a line, words separated by spaces or tabs. A line whose
// first non-blank character is '#' is a comment, as is a blank line. A '#' later in a line is
// part of it, so typed texts may hold one.
#pragma once

#include <optional>
#include <string_view>

#include "app/play_command.h"

class PlayScript {
 public:
  // The command on `text` (without its line break), or nothing for a blank or comment line.
  static std::optional<PlayCommand> ParseLine(std::string_view text, int line);
};
