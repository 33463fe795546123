/*
 * Scrolls by moving the container's y, which runs from 0 at the top to a negative limit, and
 * stacks children at a fixed pitch. ScrollBy moves first and then clamps; Update lays out from the
 * first changed child on. In virtual mode the count and first item come from SetVirtualItems, and
 * Update leaves the rows where they are.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

void ScrollView::ScrollBy(float dy) {
  if (!std::isfinite(dy)) {
    return;
  }
  GameObject& container = GetGameObject();
  Vector3 position = container.LocalPosition();
  position.y += dy;
  container.SetLocalPosition(position);
  ClampToContent();
}

void ScrollView::SetVirtualItems(std::size_t count, std::size_t first) {
  virtual_ = true;
  count_ = count;
  first_ = first;
}

std::size_t ScrollView::ItemCount() const {
  return virtual_ ? count_ : GetGameObject().ChildCount();
}

float ScrollView::ContentHeight() const {
  const std::size_t count = ItemCount();
  // The last row has no gap after it: 3 items at the default pitch of 54 give 162 - 6 = 156.
  return count == 0 ? 0 : static_cast<float>(count) * Pitch() - spacing;
}

void ScrollView::ClampToContent() {
  GameObject& container = GetGameObject();
  const GameObject* viewport = container.Parent();
  const float visible = viewport ? viewport->Size().height : container.Size().height;
  // Content of 156 in a viewport of 100 can move to y = -56; content that fits gives 0, which pins
  // it to the top.
  const float lowest = std::min(0.0f, visible - ContentHeight());
  Vector3 position = container.LocalPosition();
  // Two huge steps add up to infinity; the top is then as good a place as any.
  position.y = std::isfinite(position.y) ? std::clamp(position.y, lowest, 0.0f) : 0.0f;
  container.SetLocalPosition(position);
}

void ScrollView::Update(float /*deltaTime*/) {
  const std::size_t first = GetGameObject().TakeFirstChangedChild();
  // A list that builds only the rows in sight lays its rows out itself.
  if (!virtual_ && first != GameObject::kNoChange) {
    LayoutFrom(first);
  }
}

void ScrollView::LayoutChildren() {
  GetGameObject().TakeFirstChangedChild();
  LayoutFrom(0);
}

void ScrollView::LayoutFrom(std::size_t first) {
  GameObject& container = GetGameObject();
  const float width = container.Size().width;
  const std::size_t item = FirstItem();
  for (std::size_t i = first; i < container.ChildCount(); ++i) {
    GameObject* child = container.Child(i);
    // In a virtual list whose first child shows item 20, that child stands at 20 * 54 = 1080 with
    // the default pitch.
    child->SetLocalPosition({0, static_cast<float>(item + i) * Pitch(), 0});
    child->SetSize(width, itemHeight);
  }
}
