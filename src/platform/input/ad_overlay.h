// AdOverlay: where the full-screen house ad and its close controls sit on the canvas, shared by
// the drawing and the input router so that what is drawn is what can be pressed.
#pragma once

#include "platform/ui/canvas_rect.h"

struct AdOverlay {
  static constexpr CanvasRect kCard{24, 96, 312, 448};
  static constexpr CanvasRect kCloseCorner{300, 12, 48, 48};
  static constexpr CanvasRect kCloseButton{48, 472, 264, 48};

  static bool HitsClose(float x, float y) {
    return kCloseCorner.Contains(x, y) || kCloseButton.Contains(x, y);
  }
};
