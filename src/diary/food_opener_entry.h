// FoodOpenerEntry: one operation that opens a food panel from its parent panel (161 food
// openers plus the second openers of chicken and beef).
#pragma once

#include "platform/engine/ref.h"

class calculator;
class GameObject;

struct FoodOpenerEntry {
  const char* name = nullptr;
  const char* panelName = nullptr;
  const char* parentName = nullptr;
  Ref<GameObject> calculator::*panel = nullptr;
  Ref<GameObject> calculator::*parent = nullptr;
};
