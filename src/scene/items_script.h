// ItemsScript: a marker component for the diary's list items; it takes its first activation
// and its frames and does nothing with them.
#pragma once

#include "platform/engine/component.h"

class ItemsScript : public Component {
 private:
  void Start() override {}
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float /*deltaTime*/) override {}
};
