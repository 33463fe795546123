// PanelEntry: one of the controller's 181 panel references, by field name.
#pragma once

#include "platform/engine/ref.h"

class calculator;
class GameObject;

struct PanelEntry {
  const char* name = nullptr;
  Ref<GameObject> calculator::*field = nullptr;
};
