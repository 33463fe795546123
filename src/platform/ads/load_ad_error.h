// Why an interstitial load brought no ad, as the load callback reports it.
#pragma once

#include <string>

class LoadAdError {
 public:
  explicit LoadAdError(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const { return message_; }
  std::string ToString() const { return message_; }

 private:
  std::string message_;
};
