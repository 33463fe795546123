// VisibleObject: one shown object as the walk over the screen meets it: its rectangle on the
// canvas (top-left at its world position, before rotation), its world rotation and the clip
// of the scroll viewports around it.
#pragma once

#include "platform/ui/canvas_rect.h"

class GameObject;

struct VisibleObject {
  GameObject* object = nullptr;
  CanvasRect rect;
  float rotation = 0;
  CanvasRect clip;
};
