// VisibleRows: a long list that builds only the rows in sight. It sits beside a ScrollView on
// the list container and keeps as many row objects as the viewport can show at once (made by
// `makeRow`), fills each with the item it stands for (`bindRow`), and, as the list scrolls,
// fills them again with the items now in sight. Opening or scrolling a list of a thousand
// items therefore costs what a screenful costs. The container's children are the built rows,
// first to last, for the items from FirstItem() on.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/component.h"

class GameObject;
class ScrollView;

class VisibleRows : public Component {
 public:
  // Makes one row object under the container (its layout sets position and size).
  std::function<GameObject*(GameObject& container)> makeRow;
  // Shows `item` in `row`.
  std::function<void(GameObject& row, std::size_t item)> bindRow;

  // The list now has `count` items; every built row is filled again, and the list scrolls
  // back to its top when `toTop`.
  void Reset(std::size_t count, bool toTop);
  std::size_t ItemCount() const { return count_; }
  std::size_t FirstItem() const { return first_; }
  // The item a built row stands for, or nothing for another object.
  std::optional<std::size_t> ItemOf(const GameObject* row) const;

  // Follows the scroll: fills the rows again when the first item in sight changed.
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;

 private:
  ScrollView& View() const;
  void Bind(bool always);

  std::vector<GameObject*> rows_;
  std::size_t count_ = 0;
  std::size_t first_ = 0;
};
