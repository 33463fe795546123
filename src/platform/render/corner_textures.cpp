/*
 * Makes and caches the round corner images. CoverageOf builds a white surface and its texture once
 * per radius; Blended hands out that texture, while OnGround blits the surface onto a filled
 * square and caches the result by radius and both colours. The returned textures stay owned by
 * this object, and one from OnGround can be destroyed by a later OnGround call that evicts it.
 */
#include "platform/render/corner_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/coverage.h"

CornerTextures::Coverage* CornerTextures::CoverageOf(int radius) {
  Coverage& slot = coverage_[radius];
  // The surface is kept beside the texture because OnGround needs pixels it can blit in software.
  if (!slot.surface) {
    const float r = static_cast<float>(radius);
    slot.surface = MakeCoverageSurface(
        2 * radius, [r](float x, float y) { return ::Coverage(std::hypot(x - r, y - r), r); });
    slot.texture = MakeCoverageTexture(renderer_, slot.surface.get());
  }
  return slot.surface && slot.texture ? &slot : nullptr;
}

SDL_Texture* CornerTextures::Blended(int radius) {
  Coverage* coverage = CoverageOf(radius);
  return coverage ? coverage->texture.get() : nullptr;
}

SDL_Texture* CornerTextures::OnGround(int radius, Color color, Color ground) {
  const OnGroundKey key{radius, color, ground};
  for (auto it = onGround_.begin(); it != onGround_.end(); ++it) {
    if (it->first == key) {
      // Kept as the newest, so the colours of the screen in front stay.
      std::rotate(it, it + 1, onGround_.end());
      return onGround_.back().second.get();
    }
  }
  Coverage* coverage = CoverageOf(radius);
  if (!coverage) {
    return nullptr;
  }
  SDL_Surface* white = coverage->surface.get();
  SurfacePtr composed(
      SDL_CreateRGBSurfaceWithFormat(0, white->w, white->h, 32, white->format->format));
  if (!composed) {
    return nullptr;
  }
  // Tinted and blended as drawing the white texture onto the ground would.
  SDL_FillRect(composed.get(), nullptr,
               SDL_MapRGBA(composed->format, ground.r, ground.g, ground.b, 255));
  // These settings stay on the shared surface, so each composition sets all of them again; the
  // white texture was created earlier and keeps its own.
  SDL_SetSurfaceColorMod(white, color.r, color.g, color.b);
  SDL_SetSurfaceAlphaMod(white, color.a);
  SDL_SetSurfaceBlendMode(white, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(white, nullptr, composed.get(), nullptr);
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, composed.get()));
  if (!texture) {
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  // The front is the least recently used entry, since a hit moves to the back: a 17th combination
  // drops it.
  if (onGround_.size() >= kOnGroundKept) {
    onGround_.erase(onGround_.begin());
  }
  onGround_.emplace_back(key, std::move(texture));
  return onGround_.back().second.get();
}
