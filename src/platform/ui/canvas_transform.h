// CanvasTransform: how the 360 x 640 reference canvas sits in an output of some pixel size. The
// canvas keeps its shape (letterboxed) and is scaled to fit, so drawing at the output's own
// pixel size stays sharp on high-density screens.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas_rect.h"

class CanvasTransform {
 public:
  static constexpr float kWidth = 360;
  static constexpr float kHeight = 640;

  CanvasTransform() = default;
  CanvasTransform(int outputWidth, int outputHeight) {
    scale_ = std::max(0.01f, std::min(outputWidth / kWidth, outputHeight / kHeight));
    offsetX_ = std::floor((outputWidth - kWidth * scale_) / 2);
    offsetY_ = std::floor((outputHeight - kHeight * scale_) / 2);
  }

  float Scale() const { return scale_; }
  float ToPixelX(float x) const { return offsetX_ + x * scale_; }
  float ToPixelY(float y) const { return offsetY_ + y * scale_; }
  float ToCanvasX(float px) const { return (px - offsetX_) / scale_; }
  float ToCanvasY(float py) const { return (py - offsetY_) / scale_; }
  // Whole pixels, so neighbouring shapes meet without seams or double-blended edges.
  CanvasRect ToPixels(const CanvasRect& rect) const {
    const float left = std::round(ToPixelX(rect.x));
    const float top = std::round(ToPixelY(rect.y));
    return {left, top, std::round(ToPixelX(rect.Right())) - left,
            std::round(ToPixelY(rect.Bottom())) - top};
  }
  CanvasRect Canvas() const { return ToPixels({0, 0, kWidth, kHeight}); }

 private:
  float scale_ = 1;
  float offsetX_ = 0;
  float offsetY_ = 0;
};
