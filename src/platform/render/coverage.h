// Coverage: white images whose alpha is how much of each pixel a round shape covers, made once
// and tinted when drawn, so round edges are smooth at any colour.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/sdl_handles.h"

// The fraction of a pixel at distance `d` from a circle's centre that lies inside radius `r`.
inline float Coverage(float d, float r) {
  return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// A white square surface of `size` pixels whose alpha is `alpha(x, y)` at each pixel centre.
template <class Alpha>
SurfacePtr MakeCoverageSurface(int size, Alpha alpha) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    return nullptr;
  }
  for (int y = 0; y < size; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < size; ++x) {
      const float a = alpha(x + 0.5f, y + 0.5f);
      row[x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0x00FFFFFFu;
    }
  }
  return surface;
}

// The texture of a coverage surface, blended when drawn.
inline TexturePtr MakeCoverageTexture(SDL_Renderer* renderer, SDL_Surface* coverage) {
  if (!coverage) {
    return nullptr;
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, coverage));
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  }
  return texture;
}
