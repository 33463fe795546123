#include "platform/render/known_ground.h"

#include <algorithm>
#include <cmath>

namespace {

// The part of `rect` inside `clip`; empty when they do not meet.
SDL_Rect Within(const SDL_Rect& rect, const SDL_Rect* clip) {
  if (!clip) {
    return rect;
  }
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&rect, clip, &inside)) {
    return {rect.x, rect.y, 0, 0};
  }
  return inside;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

int Floor(float value) {
  return static_cast<int>(std::floor(value));
}

int Ceil(float value) {
  return static_cast<int>(std::ceil(value));
}

}  // namespace

SDL_Rect KnownGround::Inside(const SDL_FRect& rect) {
  // From the first pixel that starts inside to where the edge falls when the start and the
  // size are each cut to whole pixels, which is the nearer of the ways renderers round.
  const int left = Ceil(rect.x);
  const int top = Ceil(rect.y);
  const int right = Floor(rect.x) + Floor(rect.w);
  const int bottom = Floor(rect.y) + Floor(rect.h);
  if (right <= left || bottom <= top) {
    return {left, top, 0, 0};
  }
  return {left, top, right - left, bottom - top};
}

SDL_Rect KnownGround::Reach(const SDL_FRect& rect) {
  const int left = Floor(rect.x);
  const int top = Floor(rect.y);
  return {left, top, std::max(0, Ceil(rect.x + rect.w) - left),
          std::max(0, Ceil(rect.y + rect.h) - top)};
}

long KnownGround::Layer::Size() const {
  long size = 0;
  for (int i = 0; i < areaCount; ++i) {
    size += static_cast<long>(areas[i].w) * areas[i].h;
  }
  return size;
}

void KnownGround::Layer::AddHole(const SDL_Rect& touched) {
  if (!known || touched.w <= 0 || touched.h <= 0) {
    return;
  }
  for (int i = 0; i < holeCount; ++i) {
    // A drawing inside one already taken away takes nothing more (a card's text).
    if (Contains(holes[i], touched)) {
      return;
    }
    if (Contains(touched, holes[i])) {
      holes[i] = touched;
      return;
    }
  }
  if (holeCount == kMaxHoles) {
    known = false;
    return;
  }
  holes[holeCount++] = touched;
}

bool KnownGround::Layer::Holds(const SDL_Rect& shown) const {
  if (!known) {
    return false;
  }
  bool inside = false;
  for (int i = 0; i < areaCount && !inside; ++i) {
    inside = Contains(areas[i], shown);
  }
  for (int i = 0; i < holeCount && inside; ++i) {
    inside = !SDL_HasIntersection(&holes[i], &shown);
  }
  return inside;
}

void KnownGround::Filled(std::initializer_list<SDL_Rect> areas, Color color, const SDL_Rect* clip) {
  if (top_.known && (!beneath_.known || top_.Size() >= beneath_.Size())) {
    beneath_ = top_;
  }
  for (const SDL_Rect& area : areas) {
    beneath_.AddHole(Within(area, clip));
  }
  top_ = Layer{};
  if (color.a != 255) {
    return;
  }
  for (const SDL_Rect& area : areas) {
    const SDL_Rect solid = Within(area, clip);
    if (solid.w > 0 && solid.h > 0 && top_.areaCount < kMaxAreas) {
      top_.areas[top_.areaCount++] = solid;
    }
  }
  top_.color = color;
  top_.known = top_.areaCount > 0;
}

void KnownGround::DrawnOver(const SDL_Rect& reach, const SDL_Rect* clip) {
  const SDL_Rect touched = Within(reach, clip);
  top_.AddHole(touched);
  beneath_.AddHole(touched);
}

std::optional<Color> KnownGround::Under(const SDL_Rect& reach, const SDL_Rect* clip) const {
  const SDL_Rect shown = Within(reach, clip);
  if (shown.w <= 0 || shown.h <= 0) {
    return std::nullopt;
  }
  if (top_.Holds(shown)) {
    return top_.color;
  }
  // Beneath, the top's own areas were taken away when it was filled.
  if (beneath_.Holds(shown)) {
    return beneath_.color;
  }
  return std::nullopt;
}
