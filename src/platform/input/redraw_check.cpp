/*
 * Collects what a frame drawn at the given time would show, and tells from that snapshot when the
 * caret alone will next change it.
 */
#include "platform/input/redraw_check.h"

#include <limits>

#include "platform/engine/engine.h"
#include "platform/ui/caret_blink.h"
#include "platform/ui/input_field.h"

RedrawCheck::Picture RedrawCheck::Of(const Engine& engine, const InputState& input, bool adCovers,
                                     double seconds) {
  Picture picture;
  picture.changes = engine.Changes().Count();
  const GameObject* focused = input.focused.Get();
  picture.focused = focused;
  picture.pressed = input.pressed.Get();
  picture.focusVisible = input.focusVisible;
  picture.adClosePressed = input.adClosePressed;
  picture.adCovers = adCovers;
  picture.fieldFocused = focused && focused->GetComponent<InputField>() && focused->IsShown();
  // The blink counts only while a shown field has the focus; otherwise this stays false, so
  // passing time alone leaves two pictures equal.
  picture.caretShown = picture.fieldFocused && CaretBlink::On(seconds);
  return picture;
}

double RedrawCheck::NextChange(const Picture& picture, double seconds) {
  return picture.fieldFocused ? CaretBlink::NextChange(seconds)
                              : std::numeric_limits<double>::infinity();
}
