// ItemsScript: a marker component for the diary's list items; it takes its first activation
// and its frames and does nothing with them.
#pragma once

#include "platform/engine/component.h"

class ItemsScript : public Component {
 private:
  void Start() override {}
  void Update(float /*deltaTime*/) override {}
};
