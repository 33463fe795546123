/*
 * Names NaN and the infinities itself, as std::to_chars would spell them "nan" and "inf", and
 * prints finite values.
 */
#include "platform/numbers/shortest_float_text.h"

#include <charconv>
#include <cmath>

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
