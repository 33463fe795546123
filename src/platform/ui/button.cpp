#include "platform/ui/button.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

bool Button::Press() {
  if (!interactable || !handler_) {
    return false;
  }
  GetEngine().Invoke(operation_.empty() ? GetGameObject().Name() : operation_, handler_);
  return true;
}
