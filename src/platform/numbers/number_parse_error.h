// The error a strict number read throws when typed text is not a number in the locale. It keeps
// the text it was given so callers can log exactly what the user typed.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class NumberParseError : public std::runtime_error {
 public:
  NumberParseError(std::string_view input, std::string_view localeTag)
      : std::runtime_error(Message(input, localeTag)), input_(input) {}

  const std::string& Input() const { return input_; }

 private:
  // Built by appending into one string: GCC 12's optimiser warns falsely about a chain of
  // temporary concatenations here.
  static std::string Message(std::string_view input, std::string_view localeTag) {
    std::string message;
    message.reserve(input.size() + localeTag.size() + 32);
    message.append("\"").append(input).append("\" is not a number in locale ").append(localeTag);
    return message;
  }

  std::string input_;
};
