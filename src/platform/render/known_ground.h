// KnownGround: what the drawing of a frame is certain to have left on the output, so that a
// text drawn onto one opaque colour can be copied instead of blended: the solid parts of the
// opaque shape filled last, as its clip let them through, less every part drawn over since.
// All in output pixels; a shape's edges at fractions of a pixel count only the pixels that
// every way of rounding them covers, and a drawing marks every pixel it may have touched.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <optional>

#include "platform/ui/color.h"

class KnownGround {
 public:
  static constexpr int kMaxAreas = 2;
  static constexpr int kMaxHoles = 8;

  // The pixels that a fill of `rect` covers whatever its edges round to.
  static SDL_Rect Inside(const SDL_FRect& rect);
  // The pixels that a drawing into `rect` may touch.
  static SDL_Rect Reach(const SDL_FRect& rect);

  // `areas` were just filled with `color` under `clip` (null: the whole output): the ground
  // from now on, if the colour is opaque; any earlier ground is forgotten.
  void Filled(std::initializer_list<SDL_Rect> areas, Color color, const SDL_Rect* clip);
  // The pixels of `reach` that `clip` lets through were drawn over.
  void DrawnOver(const SDL_Rect& reach, const SDL_Rect* clip);
  // Something was drawn whose reach is not known, or the output was cleared.
  void Forget() { known_ = false; }

  // The colour that every pixel of `reach` that `clip` lets through holds, when certain;
  // none for a reach the clip hides whole.
  std::optional<Color> Under(const SDL_Rect& reach, const SDL_Rect* clip) const;

 private:
  bool known_ = false;
  Color color_;
  SDL_Rect areas_[kMaxAreas] = {};
  int areaCount_ = 0;
  SDL_Rect holes_[kMaxHoles] = {};
  int holeCount_ = 0;
};
