// Thrown when a layout reference that was never set (or whose object is gone) is used. The
// engine catches it around every lifecycle call and button handler, logs it and carries on,
// so the operation ends at that step and the steps before it stay done.
#pragma once

#include <stdexcept>
#include <string>

class UnsetReference : public std::runtime_error {
 public:
  explicit UnsetReference(const std::string& what) : std::runtime_error(what) {}
};
