// The contrast ratio of two colours as accessibility guidelines define it, from 1 (the same)
// to 21 (black on white): body text wants 4.5, focus indicators 3.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/ui/color.h"

inline double RelativeLuminance(Color c) {
  auto channel = [](std::uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double Contrast(Color a, Color b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
