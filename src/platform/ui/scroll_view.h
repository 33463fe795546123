// ScrollView: the container whose position is its scroll. It lives inside a viewport (its
// parent), which clips what is drawn; scrolling moves the container up and down. Its
// children are stacked top to bottom at a fixed pitch, so what is visible can be found
// without walking every child. A list too long to build whole may keep children for only
// the rows in sight: it sets how many items the list has and which item its first child
// shows, and the children stand where those items would.
#pragma once

#include <cstddef>

#include "platform/engine/component.h"

class ScrollView final : public Component {
 public:
  float itemHeight = 48;
  float spacing = 6;
  float Pitch() const { return itemHeight + spacing; }

  // A list of `count` items whose children show the items from `first` on; its rows are
  // laid out by whoever builds them (VisibleRows). Without it the children are all the items.
  void SetVirtualItems(std::size_t count, std::size_t first);
  bool IsVirtual() const { return virtual_; }
  // The items of the list, and the item that the first child shows.
  std::size_t ItemCount() const;
  std::size_t FirstItem() const { return virtual_ ? first_ : 0; }

  // Moves the container by dy in y, kept within its content: whoever scrolls (a drag, the
  // wheel, a key, a play script), the first line stays at or below the top and the last one
  // comes fully into view but no further.
  void ScrollBy(float dy);
  // Keeps the container within its content: not above the top, not past the last item.
  void ClampToContent();
  float ContentHeight() const;

  // Stacks the children from the first one that changed since the last layout: a line
  // appended to a long list lays out that line alone.
  // Its calls follow only what input, its objects and the clock change (Engine::AtRest).
  static constexpr bool kFollowsChanges = true;
  void Update(float deltaTime) override;
  void LayoutChildren();

 private:
  void LayoutFrom(std::size_t first);
  bool virtual_ = false;
  std::size_t count_ = 0;
  std::size_t first_ = 0;
};
