// Panel: an object of the layout that components show and hide as a whole (the diary's
// screens, the questionnaire's questions). It draws a background behind its children.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/color.h"

class Panel final : public Component {
 public:
  Color background{0xF8, 0xFA, 0xFC, 0xFF};
  bool opaque = true;
  // Opening the panel puts the keyboard focus in its first input field, or, once, in the
  // field that whoever opens it names here (cleared when the panel has opened).
  bool focusesFirstField = false;
  Ref<GameObject> focusOnOpen{"focusOnOpen"};
};
