// UndoWindow: how long a bar's offer to undo stands, in app time, and the check each offer's
// update makes of it: while the offer stands, the engine is woken at its end, so a resting
// window still ends it on time.
#pragma once

#include "platform/engine/engine.h"

class UndoWindow {
 public:
  static constexpr double kSeconds = 10;

  // Whether an offer made at `offeredAt` still stands.
  static bool Stands(Engine& engine, double offeredAt) {
    if (engine.Time() - offeredAt >= kSeconds - 1e-9) {
      return false;
    }
    engine.WakeAt(offeredAt + kSeconds);
    return true;
  }
};
