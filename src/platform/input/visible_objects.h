// VisibleObjects walks the shown objects in layout order (depth first, children after their
// parent), as drawing and hit testing both need them, and builds the parts of each that wait
// (see Engine::EnsureBuilt): what is on screen is made. Hidden subtrees are skipped whole. A
// scroll container (an object with a ScrollView) is clipped by its parent, the viewport, and
// only the children inside the viewport are visited: their index range comes from the
// container's position and the fixed pitch, so a list of any length costs what is on screen.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/input/visible_object.h"

class Engine;
class GameObject;
class ScrollView;

class VisibleObjects {
 public:
  using Visitor = std::function<void(const VisibleObject&)>;

  static void Walk(Engine& engine, const Visitor& visit);
  // The children [first, last) of `container` that can meet the viewport.
  static std::pair<std::size_t, std::size_t> VisibleRange(const GameObject& container,
                                                          const ScrollView& view,
                                                          float containerTop,
                                                          const CanvasRect& viewport);
};
