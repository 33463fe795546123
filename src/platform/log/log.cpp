/*
 * Passes each line to one replaceable sink, standard error at first. The mutex is held while the
 * sink runs, so lines from several threads do not mix, and a sink must not log or call SetSink
 * itself.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

// Made on first use, so logging also works while other files' statics are being set up.
Log::Sink& CurrentSink() {
  static Log::Sink sink = &Log::StandardErrorSink;
  return sink;
}

void Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(SinkMutex());
  // An empty sink drops the line.
  if (CurrentSink()) {
    CurrentSink()(level, line);
  }
}

void WriteTo(std::FILE* out, LogLevel level, std::string_view line) {
  std::fputs(level == LogLevel::Info ? "log: " : "error: ", out);
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace

void Log::Info(std::string_view line) {
  Write(LogLevel::Info, line);
}

void Log::Error(std::string_view line) {
  Write(LogLevel::Error, line);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::StandardErrorSink(LogLevel level, std::string_view line) {
  WriteTo(stderr, level, line);
}

void Log::StandardOutputSink(LogLevel level, std::string_view line) {
  WriteTo(stdout, level, line);
}
