// The error a strict number read throws when typed text is not a number in the locale. It keeps
// the text it was given so callers can log exactly what the user typed.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class NumberParseError : public std::runtime_error {
 public:
  NumberParseError(std::string_view input, std::string_view localeTag)
      : std::runtime_error("\"" + std::string(input) + "\" is not a number in locale " +
                           std::string(localeTag)),
        input_(input) {}

  const std::string& Input() const { return input_; }

 private:
  std::string input_;
};
