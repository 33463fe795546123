// SubCategoryEntry: one of the seven sub-category panels (rice, bread, milk, cheese, yogurt,
// lentils, beans) and the category panel it is opened from.
#pragma once

#include "platform/engine/ref.h"

class calculator;
class GameObject;

struct SubCategoryEntry {
  const char* opener = nullptr;
  const char* panelName = nullptr;
  const char* title = nullptr;
  Ref<GameObject> calculator::*panel = nullptr;
  Ref<GameObject> calculator::*parent = nullptr;
};
