// FoodSelection: the food carousel. The direct children of its object are the items; it
// shows the selected one, hides the rest, and lets each paging button be pressed only where
// paging in its direction leads to another item. The buttons must not be children of the
// carousel's object, or they would count as items.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"

class FoodSelection : public Component {
 public:
  Ref<Button> previous{"previous"};
  Ref<Button> next{"next"};
  int CurrentFood = 0;

  void Awake() override { SelectFood(0); }

  // Moves by `_change` items; no clamping: an index past either end shows nothing.
  void ChangeFood(int _change);

 private:
  void SelectFood(int _index);
};
