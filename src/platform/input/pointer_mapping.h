// PointerMapping: from the window's coordinates (in points) to the reference canvas, through
// the drawable's pixels, and back.
#pragma once

#include "platform/ui/canvas_transform.h"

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
  // Back to window points, for placing the on-screen keyboard's hint and for tests.
  float ToWindowX(float x) const { return transform.ToPixelX(x) / pixelsPerPoint; }
  float ToWindowY(float y) const { return transform.ToPixelY(y) / pixelsPerPoint; }
};
