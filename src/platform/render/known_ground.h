// KnownGround: what the drawing of a frame is certain to have left on the output, so that a
// text or a rounded corner drawn onto one opaque colour can be copied instead of blended: the
// solid parts of the opaque shape filled last, as its clip let them through, less every part
// drawn over since; and beneath it the largest such shape before it (a screen's panel under
// its cards), less everything drawn over it since. All in output pixels; a shape's edges at
// fractions of a pixel count only the pixels that every way of rounding them covers, and a
// drawing marks every pixel it may have touched.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <optional>

#include "platform/ui/color.h"

class KnownGround {
 public:
  static constexpr int kMaxAreas = 2;
  static constexpr int kMaxHoles = 32;

  // The pixels that a fill of `rect` covers whatever its edges round to.
  static SDL_Rect Inside(const SDL_FRect& rect);
  // The pixels that a drawing into `rect` may touch.
  static SDL_Rect Reach(const SDL_FRect& rect);

  // `areas` were just filled with `color` under `clip` (null: the whole output): the ground
  // from now on, if the colour is opaque. The ground before it stays known beneath, less these
  // areas, when it is at least as large as what was known beneath before.
  void Filled(std::initializer_list<SDL_Rect> areas, Color color, const SDL_Rect* clip);
  // The pixels of `reach` that `clip` lets through were drawn over.
  void DrawnOver(const SDL_Rect& reach, const SDL_Rect* clip);
  // Something was drawn whose reach is not known, or the output was cleared.
  void Forget() {
    top_.known = false;
    beneath_.known = false;
  }

  // The colour that every pixel of `reach` that `clip` lets through holds, when certain;
  // none for a reach the clip hides whole.
  std::optional<Color> Under(const SDL_Rect& reach, const SDL_Rect* clip) const;

 private:
  // One opaque fill: its solid areas and what was drawn over them since.
  struct Layer {
    bool known = false;
    Color color;
    SDL_Rect areas[kMaxAreas] = {};
    int areaCount = 0;
    SDL_Rect holes[kMaxHoles] = {};
    int holeCount = 0;

    long Size() const;
    void AddHole(const SDL_Rect& touched);
    bool Holds(const SDL_Rect& shown) const;
  };

  Layer top_;
  Layer beneath_;
};
