// FrameCovers: the areas of a frame that an opaque shape drawn later paints whole, so that a
// fill drawn before it can leave them out: what a later opaque fill writes over shows nothing
// of what was there, and writing those pixels first is wasted (a full-screen panel and a list
// of cards would otherwise write most of the screen three times). Areas are in output pixels,
// already inside the clip their shape is drawn under, each with its place in the frame's
// drawing order.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

class FrameCovers {
 public:
  // A fill that would break into more pieces than this is drawn whole: still right, and the
  // bookkeeping stays small.
  static constexpr std::size_t kMaxPieces = 128;

  void Clear() { areas_.clear(); }
  // The shape drawn at `order` paints every pixel of `area` with an opaque colour.
  void Add(int order, const SDL_Rect& area);
  bool Empty() const { return areas_.empty(); }

  // Sets `pieces` to the parts of `fill`, drawn at `order`, that no area of a later shape
  // covers: disjoint, none empty, together the uncovered pixels of `fill` (or `fill` itself
  // when it would break into more than kMaxPieces).
  void Uncovered(const SDL_Rect& fill, int order, std::vector<SDL_Rect>& pieces) const;

 private:
  struct Area {
    int order;
    SDL_Rect rect;
  };
  std::vector<Area> areas_;
  mutable std::vector<SDL_Rect> scratch_;
};
