// InputState: what the input router knows that the drawing shows: the focused button or
// field, the button held down under the pointer, and whether the ad's close button is held.
#pragma once

#include "platform/input/object_handle.h"

struct InputState {
  ObjectHandle focused;
  ObjectHandle pressed;
  bool adClosePressed = false;
  bool focusVisible = false;  // the keyboard moved the focus, so a focus ring is drawn
};
