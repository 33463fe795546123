// An sRGB colour with alpha, as the renderer draws it.
#pragma once

#include <cstdint>

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(Color, Color) = default;
};
