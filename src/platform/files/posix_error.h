// Turns an errno value into the short reason that ends an error message, so every file
// operation words its failures the same way.
#pragma once

#include <string>

class PosixError {
 public:
  static std::string Describe(int errorNumber);
};
