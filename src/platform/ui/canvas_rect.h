// CanvasRect: an axis-aligned rectangle on the 360 x 640 reference canvas (top-left corner and
// size, in reference pixels), as drawing, clipping and hit testing use it.
#pragma once

#include <algorithm>

struct CanvasRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px < Right() && py < Bottom();
  }
  CanvasRect Intersect(const CanvasRect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float bottom = std::min(Bottom(), other.Bottom());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
  }
  CanvasRect Inset(float by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};
