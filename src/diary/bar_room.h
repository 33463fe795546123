// BarRoom: the room a bar that offers Undo takes below a list while it shows: the list's
// viewport is made that much shorter, so nothing of the list lies under the bar (where a press
// would reach it through the bar), and gets its height back when the bar goes.
#pragma once

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class BarRoom {
 public:
  static constexpr float kRoom = 56;

  void Take(GameObject* viewport) {
    GiveBack();
    if (viewport) {
      viewport_ = viewport;
      height_ = viewport->Size().height;
      viewport->SetSize(viewport->Size().width, std::max(0.0f, height_ - kRoom));
    }
  }
  void GiveBack() {
    if (GameObject* viewport = viewport_.Get()) {
      viewport->SetSize(viewport->Size().width, height_);
    }
    viewport_ = nullptr;
  }

 private:
  Ref<GameObject> viewport_{"viewport"};
  float height_ = 0;
};
