// Reads play scripts: one command a line, words separated by spaces or tabs. A line whose
// first non-blank character is '#' is a comment, as is a blank line. A '#' later in a line is
// part of it, so typed texts may hold one.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/play_command.h"

class PlayScript {
 public:
  // The longest script run: far beyond any real one, and short of exhausting memory on an
  // endless source such as /dev/zero.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  enum class Read { Line, End, TooLong };
  // Reads the next line into `text` (without its line break), taking its bytes from
  // `budget`; TooLong once the script has used more than the budget.
  static Read ReadLine(std::istream& script, std::string& text, std::size_t& budget);

  // The command on `text` (without its line break), or nothing for a blank or comment line.
  static std::optional<PlayCommand> ParseLine(std::string_view text, int line);

  // A word read whole as a count (0 or more) or as a finite number; false for anything else.
  static bool ParseCount(const std::string& word, long& out);
  static bool ParseNumber(const std::string& word, double& out);
};
