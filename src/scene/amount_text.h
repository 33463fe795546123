// AmountText: how the scene converters read a typed amount and show a result, in the
// locale of the engine's number service (English when the program wired none).
#pragma once

#include <string>
#include <string_view>

class Engine;

class AmountText {
 public:
  // Lenient read: false, `out` = 0 and "den douleuei" on the log when `text` is no number.
  static bool Read(Engine& engine, std::string_view text, float& out);
  // The default display form, at most 7 significant digits.
  static std::string Show(Engine& engine, float value);
};
