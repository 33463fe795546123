// CornerTextures: the four quarter circles a rounded rectangle's corners are drawn with, one
// texture of 2r x 2r pixels per radius: white coverage to be tinted and blended over whatever
// is below, or, when the corner falls on a ground known to be one opaque colour, already
// tinted and blended onto that colour by the same blit, to be copied without blending (the
// same pixels, at a fraction of the cost). The ready-blended ones are kept for the few
// colours a screen uses.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/sdl_handles.h"
#include "platform/ui/color.h"

class CornerTextures {
 public:
  static constexpr std::size_t kOnGroundKept = 16;

  explicit CornerTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

  // White coverage of `radius`, for the caller to tint and blend; null when it cannot be made.
  SDL_Texture* Blended(int radius);
  // The corners of `radius` in `color` blended onto `ground`, opaque, to be copied; null when
  // they cannot be made.
  SDL_Texture* OnGround(int radius, Color color, Color ground);

 private:
  struct Coverage {
    SurfacePtr surface;
    TexturePtr texture;
  };
  struct OnGroundKey {
    int radius;
    Color color;
    Color ground;
    friend bool operator==(const OnGroundKey&, const OnGroundKey&) = default;
  };

  Coverage* CoverageOf(int radius);

  SDL_Renderer* renderer_;
  std::map<int, Coverage> coverage_;
  std::vector<std::pair<OnGroundKey, TexturePtr>> onGround_;  // oldest first
};
