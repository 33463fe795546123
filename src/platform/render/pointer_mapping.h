// PointerMapping: from the window's coordinates (in points; touch arrives as fractions of the
// window) to the reference canvas, through the drawable's pixels.
#pragma once

#include "platform/render/canvas_transform.h"

struct CanvasPoint {
  float x = 0;
  float y = 0;
};

struct PointerMapping {
  float windowWidth = CanvasTransform::kWidth;
  float windowHeight = CanvasTransform::kHeight;
  float pixelsPerPoint = 1;
  CanvasTransform transform;

  CanvasPoint FromWindow(float x, float y) const {
    return {transform.ToCanvasX(x * pixelsPerPoint), transform.ToCanvasY(y * pixelsPerPoint)};
  }
  CanvasPoint FromTouch(float fx, float fy) const {
    return FromWindow(fx * windowWidth, fy * windowHeight);
  }
  // Back to window points, for placing the on-screen keyboard's hint and for tests.
  float ToWindowX(float x) const { return transform.ToPixelX(x) / pixelsPerPoint; }
  float ToWindowY(float y) const { return transform.ToPixelY(y) / pixelsPerPoint; }
};
