// What the service says about a loaded ad: which ad it served and for which unit. Only its
// text form is meant for people (the app logs it).
#pragma once

#include <string>

class ResponseInfo {
 public:
  explicit ResponseInfo(std::string description) : description_(std::move(description)) {}

  std::string ToString() const { return description_; }

 private:
  std::string description_;
};
