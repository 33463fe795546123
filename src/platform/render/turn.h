// Turning a point about a pivot on a screen whose y grows downwards; positive degrees turn
// counter-clockwise as seen on the screen, as GameObject rotations do.
#pragma once

#include <SDL.h>

#include <cmath>
#include <numbers>

inline SDL_FPoint Turn(SDL_FPoint pivot, SDL_FPoint point, float degrees) {
  if (degrees == 0) {
    return point;
  }
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float dx = point.x - pivot.x;
  const float dy = point.y - pivot.y;
  return {pivot.x + dx * c + dy * s, pivot.y - dx * s + dy * c};
}
