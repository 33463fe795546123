// PreserveGameObject: a marker component for objects of a layout; it answers the quit
// request and does nothing else.
#pragma once

#include "platform/engine/component.h"

class PreserveGameObject : public Component {
 private:
  void OnQuitRequested() override {}
};
