#include "diary/entry_remove_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/scroll_view.h"

void EntryRemoveButtons::Update(float /*deltaTime*/) {
  GameObject& list = GetGameObject();
  const auto* view = list.GetComponent<ScrollView>();
  if (!view || !makeButton || list.ChildCount() == 0 || !(view->Pitch() > 0)) {
    return;
  }
  const GameObject* viewport = list.Parent();
  const double visible = viewport ? viewport->Size().height : list.Size().height;
  const double top = -static_cast<double>(list.LocalPosition().y);
  const double pitch = view->Pitch();
  // The rows that meet the viewport, and one more on each side.
  const auto count = static_cast<double>(list.ChildCount());
  const auto first = static_cast<std::size_t>(std::clamp(std::floor(top / pitch) - 1, 0.0, count));
  const auto last =
      static_cast<std::size_t>(std::clamp(std::ceil((top + visible) / pitch) + 1, 0.0, count));
  for (std::size_t i = first; i < last; ++i) {
    GameObject& entry = *list.Child(i);
    if (entry.IsDestroyPending()) {
      continue;
    }
    // An entry in sight is made, as drawing it would make it.
    GetEngine().EnsureBuilt(entry);
    if (!entry.FindChild(kButtonName)) {
      makeButton(entry);
    }
  }
}
