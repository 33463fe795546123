/*
 * Keeps a small set of row objects bound to the items in sight. Update and Reset both go through
 * Bind, which works out the first item and the row count from the container's y, adds or destroys
 * rows, places and fills them, and then tells the ScrollView what they stand for. Row i stands for
 * item first_ + i.
 */
#include "platform/ui/visible_rows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/scroll_view.h"

ScrollView& VisibleRows::View() const {
  auto* view = GetGameObject().GetComponent<ScrollView>();
  if (!view) {
    throw std::logic_error("VisibleRows needs a ScrollView on its object");
  }
  return *view;
}

std::optional<std::size_t> VisibleRows::ItemOf(const GameObject* row) const {
  const auto it = std::find(rows_.begin(), rows_.end(), row);
  if (it == rows_.end()) {
    return std::nullopt;
  }
  return first_ + static_cast<std::size_t>(it - rows_.begin());
}

void VisibleRows::Reset(std::size_t count, bool toTop) {
  count_ = count;
  if (toTop) {
    GameObject& container = GetGameObject();
    Vector3 position = container.LocalPosition();
    position.y = 0;
    container.SetLocalPosition(position);
  }
  // Bind reads the container's y, so the move to the top has to come before it.
  Bind(true);
}

void VisibleRows::Update(float /*deltaTime*/) {
  Bind(false);
}

void VisibleRows::Bind(bool always) {
  ScrollView& view = View();
  GameObject& container = GetGameObject();
  const float pitch = view.Pitch();
  const GameObject* viewport = container.Parent();
  const float visible = viewport ? viewport->Size().height : container.Size().height;
  // Written this way round, the test turns away NaN as well as zero and below before pitch divides
  // anything.
  if (!(pitch > 0)) {
    return;
  }
  const double scrolled = std::max(0.0, -static_cast<double>(container.LocalPosition().y));
  const std::size_t first =
      count_ == 0 ? 0
                  : std::min(count_ - 1, static_cast<std::size_t>(std::floor(scrolled / pitch)));
  // A partly shown row at the top and one at the bottom.
  const std::size_t room = static_cast<std::size_t>(std::ceil(visible / pitch)) + 1;
  // first is at most count_ - 1, or 0 for an empty list, so the subtraction can't wrap. With pitch
  // 54, y = -120 and 300 visible, first is 2 and room is 6 + 1 = 7; a list of 5 items then wants 3
  // rows.
  const std::size_t wanted = std::min(room, count_ - first);
  if (!always && first == first_ && wanted == rows_.size()) {
    return;
  }
  first_ = first;
  while (rows_.size() > wanted) {
    GetEngine().Destroy(rows_.back());
    rows_.pop_back();
  }
  while (rows_.size() < wanted && makeRow) {
    rows_.push_back(makeRow(container));
  }
  const float width = container.Size().width;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    GameObject& row = *rows_[i];
    row.SetLocalPosition({0, static_cast<float>(first_ + i) * pitch, 0});
    row.SetSize(width, view.itemHeight);
    if (bindRow) {
      bindRow(row, first_ + i);
    }
  }
  // Gives the view the full count for its content height and keeps its Update from laying out
  // these rows.
  view.SetVirtualItems(count_, first_);
}
