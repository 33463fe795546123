// Collects log lines for the life of a test and puts the previous sink back afterwards.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/log.h"

class LogCapture {
 public:
  LogCapture()
      : previous_(Log::SetSink([this](LogLevel level, std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.push_back((level == LogLevel::Info ? "log: " : "error: ") + std::string(line));
        })) {}
  ~LogCapture() { Log::SetSink(std::move(previous_)); }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  Log::Sink previous_;
};
