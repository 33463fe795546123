// CaretBlink: the focused field's caret shows for 0.6 s of every second of app time. The
// painter draws by it, and the window knows from it when the picture next changes while a
// field has the focus and nothing else moves.
#pragma once

#include <cmath>

struct CaretBlink {
  static constexpr double kPeriod = 1.0;
  static constexpr double kShown = 0.6;

  static bool On(double seconds) { return std::fmod(seconds, kPeriod) < kShown; }
  // The first time after `seconds` at which the caret shows or hides.
  static double NextChange(double seconds) {
    const double start = std::floor(seconds / kPeriod) * kPeriod;
    const double phase = seconds - start;
    return phase < kShown ? start + kShown : start + kPeriod;
  }
};
