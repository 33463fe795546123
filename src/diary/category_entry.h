// CategoryEntry: one of the nine food categories of the chooser, with the code that the ad
// gating keeps while the category waits behind an ad.
#pragma once

#include "platform/engine/ref.h"

class calculator;
class GameObject;

struct CategoryEntry {
  int code = 0;
  const char* opener = nullptr;
  const char* panelName = nullptr;
  const char* title = nullptr;
  Ref<GameObject> calculator::*panel = nullptr;
};
