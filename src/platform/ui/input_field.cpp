#include "platform/ui/input_field.h"

#include "platform/engine/clone_map.h"
#include "platform/engine/game_object.h"

void InputField::RemapReferences(const CloneMap& map) {
  map.Remap(confirm);
}
