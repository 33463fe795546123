// EmptyListHint: the text a label shows while a list container has no children, a hint of
// how to fill it, and nothing once it has some. It looks every frame, so it follows lines
// added, cleared or removed by any code.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/ui/label.h"

class EmptyListHint : public Component {
 public:
  Ref<GameObject> list{"list"};
  Ref<Label> label{"label"};
  std::string hint;

  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float /*deltaTime*/) override {
    label->SetText(list->ChildCount() == 0 ? hint : std::string());
  }
};
