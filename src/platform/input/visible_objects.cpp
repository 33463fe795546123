#include "platform/input/visible_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/ui/canvas_transform.h"
#include "platform/ui/scroll_view.h"

namespace {

struct Frame {
  float x = 0;
  float y = 0;
  float rotation = 0;
};

// The child's origin in world space: the parent's origin plus the child's local position
// turned by the parent's rotation (the engine's own rule, without walking up again).
Frame ChildFrame(const Frame& parent, const GameObject& child) {
  const Vector3 local = child.LocalPosition();
  Frame frame{parent.x + local.x, parent.y + local.y, parent.rotation + child.LocalRotation()};
  if (parent.rotation != 0) {
    const double radians = parent.rotation * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    frame.x = parent.x + static_cast<float>(local.x * c + local.y * s);
    frame.y = parent.y + static_cast<float>(-local.x * s + local.y * c);
  }
  return frame;
}

class Walker {
 public:
  Walker(Engine& engine, const VisibleObjects::Visitor& visit) : engine_(engine), visit_(visit) {}

  void Visit(GameObject& object, const Frame& frame, CanvasRect clip,
             const CanvasRect* parentRect) {
    if (!object.ActiveSelf()) {
      return;
    }
    engine_.EnsureBuilt(object);
    const Size2 size = object.Size();
    const CanvasRect rect{frame.x, frame.y, size.width, size.height};
    auto* view = object.GetComponent<ScrollView>();
    if (view && parentRect) {
      clip = clip.Intersect(*parentRect);
    }
    visit_({&object, rect, frame.rotation, clip});
    std::size_t first = 0;
    std::size_t last = object.ChildCount();
    if (view && parentRect) {
      std::tie(first, last) = VisibleObjects::VisibleRange(object, *view, frame.y, clip);
    }
    for (std::size_t i = first; i < last; ++i) {
      GameObject& child = *object.Child(i);
      Visit(child, ChildFrame(frame, child), clip, &rect);
    }
  }

 private:
  Engine& engine_;
  const VisibleObjects::Visitor& visit_;
};

}  // namespace

std::pair<std::size_t, std::size_t> VisibleObjects::VisibleRange(const GameObject& container,
                                                                 const ScrollView& view,
                                                                 float containerTop,
                                                                 const CanvasRect& viewport) {
  const std::size_t count = container.ChildCount();
  const float pitch = view.Pitch();
  if (count == 0 || !(pitch > 0) || viewport.Empty()) {
    return {0, count == 0 || !(pitch > 0) ? count : 0};
  }
  // The children of a list that builds only the rows in sight start at its first item.
  const double firstItem = static_cast<double>(view.FirstItem());
  const double top = (viewport.y - containerTop) / pitch - firstItem;
  const double bottom = (viewport.Bottom() - containerTop) / pitch - firstItem;
  // One more item on each side covers items drawn a little outside their slot.
  const double first = std::clamp(std::floor(top) - 1, 0.0, static_cast<double>(count));
  const double last = std::clamp(std::ceil(bottom) + 1, 0.0, static_cast<double>(count));
  return {static_cast<std::size_t>(first),
          std::max(static_cast<std::size_t>(first), static_cast<std::size_t>(last))};
}

void VisibleObjects::Walk(Engine& engine, const Visitor& visit) {
  Walker walker(engine, visit);
  const CanvasRect canvas{0, 0, CanvasTransform::kWidth, CanvasTransform::kHeight};
  // Indexed: a build on the way may make objects, which may move the list.
  for (std::size_t i = 0; i < engine.Roots().size(); ++i) {
    GameObject& root = *engine.Roots()[i];
    const Vector3 position = root.LocalPosition();
    walker.Visit(root, {position.x, position.y, root.LocalRotation()}, canvas, nullptr);
  }
}
