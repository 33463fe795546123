// The platform log and error log: plain lines, one call a line. Where the lines go is
// decided once by the program (standard error for the window app, "log: "/"error: " lines
// on standard output for the play runner); tests capture them with a sink of their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);

  // Replaces where lines go; returns the previous sink. Thread-safe.
  static Sink SetSink(Sink sink);

  // The window app's sink: "log: TEXT" / "error: TEXT" on standard error.
  static void StandardErrorSink(LogLevel level, std::string_view line);
  // The play runner's sink: the same lines on standard output, flushed at once.
  static void StandardOutputSink(LogLevel level, std::string_view line);
};
