/*
 * Turns a press into a guarded engine call of whichever handler was bound last.
 */
#include "platform/ui/button.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

bool Button::Press() {
  if (!interactable || (!handler_ && !ownHandler_)) {
    return false;
  }
  // A binding with an empty operation name runs under its object's name.
  const std::string& context = operation_.empty() ? GetGameObject().Name() : operation_;
  if (ownHandler_) {
    GameObject& object = GetGameObject();
    GetEngine().Invoke(context, [this, &object] { ownHandler_(object); });
  } else {
    GetEngine().Invoke(context, handler_);
  }
  return true;
}
