/*
 * Pages by index: ChangeFood stores the new index, and SelectFood sets both buttons and the active
 * child from the index it is given.
 */
#include "scene/food_selection.h"

#include <cstdint>

#include "platform/engine/game_object.h"

void FoodSelection::ChangeFood(int _change) {
  // Any sum is accepted; wrapping keeps a runaway sum defined instead of overflowing.
  CurrentFood = static_cast<int>(static_cast<std::uint32_t>(CurrentFood) +
                                 static_cast<std::uint32_t>(_change));
  SelectFood(CurrentFood);
}

void FoodSelection::SelectFood(int _index) {
  previous->interactable = _index != 0;
  GameObject& holder = GetGameObject();
  // The count is made signed before 1 is taken off, so an empty holder gives -1 and no wrapped
  // value. With 4 items, next turns off at index 3.
  next->interactable =
      static_cast<long long>(_index) != static_cast<long long>(holder.ChildCount()) - 1;
  for (std::size_t p = 0; p < holder.ChildCount(); ++p) {
    holder.Child(p)->SetActive(static_cast<long long>(p) == _index);
  }
}
