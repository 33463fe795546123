// Why a full-screen ad could not be shown, as its failed event reports it.
#pragma once

#include <string>

class AdError {
 public:
  explicit AdError(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const { return message_; }
  std::string ToString() const { return message_; }

 private:
  std::string message_;
};
