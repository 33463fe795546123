/*
 * Draws each shape with SDL and keeps ground_ in step with the output. The order matters: a
 * rounded rectangle asks what lies under it before it draws, then a shape marks its reach as drawn
 * over, and last an opaque fill records its solid part as the new ground. Straight parts go
 * through FillUncovered, which cuts away what later shapes paint; round parts are copied from
 * cached textures. Whole rings stay cached for the painter's life, partial ones in a short list.
 */
#include "platform/render/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/coverage.h"
#include "platform/render/turn.h"

namespace {

// The textures are white and shared between colours, so the tint has to be set again before each
// copy.
void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
}

}  // namespace

// The result points at clip_, which the next call overwrites; use it before asking again.
const SDL_Rect* ShapePainter::Clip() {
  if (!SDL_RenderIsClipEnabled(renderer_)) {
    return nullptr;
  }
  SDL_RenderGetClipRect(renderer_, &clip_);
  return &clip_;
}

std::optional<Color> ShapePainter::GroundUnder(const SDL_FRect& target) const {
  // The clip is read into a copy: asking for the ground changes nothing.
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) {
    SDL_RenderGetClipRect(renderer_, &clip);
  }
  return ground_.Under(KnownGround::Reach(target), clipped ? &clip : nullptr);
}

void ShapePainter::DrawnOver(const SDL_FRect& target) {
  ground_.DrawnOver(KnownGround::Reach(target), Clip());
}

void ShapePainter::FillRect(const CanvasRect& rect, Color color) {
  if (rect.Empty()) {
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  FillUncovered(r);
  const SDL_Rect* clip = Clip();
  // This must come before Filled: the other way round, the fill's own reach would be marked as
  // drawn over the ground it had just recorded. For a translucent colour, which makes no new
  // ground, this mark is the one that counts.
  ground_.DrawnOver(KnownGround::Reach(r), clip);
  ground_.Filled({KnownGround::Inside(r)}, color, clip);
}

void ShapePainter::FillUncovered(const SDL_FRect& rect) {
  // The renderer would draw an empty rectangle a pixel wide.
  if (rect.w <= 0 || rect.h <= 0) {
    return;
  }
  // Only a rectangle on whole pixels is cut: its pieces then fill exactly its pixels.
  const SDL_Rect whole{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                       static_cast<int>(rect.h)};
  // The casts cut off fractions, so {10, 20, 100, 50} passes, while an x of 10.5 becomes 10,
  // differs and sends the rectangle out in one piece.
  const bool onPixels =
      whole.x == rect.x && whole.y == rect.y && whole.w == rect.w && whole.h == rect.h;
  if (plain_ || !covers_ || covers_->Empty() || !onPixels) {
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  // An empty result means that later shapes cover the whole rectangle, and nothing is drawn.
  // pieces_ is a member so that its memory is reused between fills.
  covers_->Uncovered(whole, order_, pieces_);
  if (!pieces_.empty()) {
    SDL_RenderFillRects(renderer_, pieces_.data(), static_cast<int>(pieces_.size()));
  }
}

void ShapePainter::FillRotatedRect(const CanvasRect& rect, SDL_FPoint pivot, float degrees,
                                   Color color) {
  auto turn = [&](float x, float y) { return Turn(pivot, {x, y}, degrees); };
  const SDL_Color tint{color.r, color.g, color.b, color.a};
  const SDL_FPoint corners[4] = {turn(rect.x, rect.y), turn(rect.Right(), rect.y),
                                 turn(rect.Right(), rect.Bottom()), turn(rect.x, rect.Bottom())};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i] = {corners[i], tint, {0, 0}};
  }
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
  // The turned shape's extent is not worked out, so nothing about the ground can be kept.
  ground_.Forget();
}

// Quadrants run clockwise from the top left, and the texture holds a whole disc's four quarters:
// with radius 8, quadrant 2 (bottom right) is copied from (8, 8).
void ShapePainter::DrawCorner(SDL_Texture* corner, int radius, int quadrant, float x, float y) {
  const SDL_Rect source{(quadrant == 1 || quadrant == 2) ? radius : 0, quadrant >= 2 ? radius : 0,
                        radius, radius};
  const SDL_FRect target{x, y, static_cast<float>(radius), static_cast<float>(radius)};
  SDL_RenderCopyF(renderer_, corner, &source, &target);
}

// At most half the shorter side, rounded down: radius 20 on a 30 x 13 rectangle gives 6. Both
// callers turn away empty rectangles first, since clamp needs an upper bound that is not below
// zero.
int ShapePainter::CornerRadius(const CanvasRect& rect, float radius) {
  return static_cast<int>(
      std::floor(std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2)));
}

std::array<SDL_Rect, 2> ShapePainter::RoundedSolid(const CanvasRect& rect, float radius) {
  if (rect.Empty()) {
    return {};
  }
  const int r = CornerRadius(rect, radius);
  if (r < 1) {
    return {KnownGround::Inside({rect.x, rect.y, rect.width, rect.height}), SDL_Rect{}};
  }
  // The column between the corners and the band between them, as FillRoundedRect fills them.
  const float fr = static_cast<float>(r);
  // A 100 x 40 rectangle at the origin with radius 10 gives the column {10, 0, 80, 40} and the
  // band {0, 10, 100, 20}. They overlap in the middle, which is fine for recording ground but
  // would blend twice if drawn.
  return {KnownGround::Inside({rect.x + fr, rect.y, rect.width - 2 * fr, rect.height}),
          KnownGround::Inside({rect.x, rect.y + fr, rect.width, rect.height - 2 * fr})};
}

void ShapePainter::FillRoundedRect(const CanvasRect& rect, float radius, Color color) {
  if (rect.Empty()) {
    return;
  }
  const int r = CornerRadius(rect, radius);
  const SDL_FRect whole{rect.x, rect.y, rect.width, rect.height};
  const SDL_Rect* clip = Clip();
  // What lies under the corners is what lay under the shape: its own parts do not overlap.
  std::optional<Color> ground =
      plain_ ? std::nullopt : ground_.Under(KnownGround::Reach(whole), clip);
  SDL_Texture* corner = r >= 1 && ground ? corners_.OnGround(r, color, *ground) : nullptr;
  if (!corner) {
    // From here on `ground` also tells which kind of corner was found: set for one already in its
    // final colours, empty for a white one that needs the tint.
    ground.reset();
    corner = r >= 1 ? corners_.Blended(r) : nullptr;
  }
  if (!corner) {
    // Reached for a radius below one pixel, and also when no corner texture could be had: the
    // shape then gets square corners instead of being lost.
    FillRect(rect, color);
    return;
  }
  const float fr = static_cast<float>(r);
  // Three bands that do not overlap, so translucent colours blend once: between the top
  // corners, the full width between them, between the bottom corners. Wide rows fill much
  // faster than a column with two narrow strips beside it.
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  // At 100 x 40 with radius 10 the bands take rows 0-9, 10-29 and 30-39. When the radius is half
  // the height the middle band is empty, and FillUncovered drops it.
  FillUncovered({rect.x + fr, rect.y, rect.width - 2 * fr, fr});
  FillUncovered({rect.x, rect.y + fr, rect.width, rect.height - 2 * fr});
  FillUncovered({rect.x + fr, rect.Bottom() - fr, rect.width - 2 * fr, fr});
  if (!ground) {
    Tint(corner, color);
  }
  DrawCorner(corner, r, 0, rect.x, rect.y);
  DrawCorner(corner, r, 1, rect.Right() - fr, rect.y);
  DrawCorner(corner, r, 2, rect.Right() - fr, rect.Bottom() - fr);
  DrawCorner(corner, r, 3, rect.x, rect.Bottom() - fr);
  // Solid but for the corners.
  const auto solid = RoundedSolid(rect, radius);
  // The whole reach is marked, corners included, but only the solid parts become new ground, so
  // the smoothed corner pixels are never taken for the plain colour.
  ground_.DrawnOver(KnownGround::Reach(whole), clip);
  ground_.Filled({solid[0], solid[1]}, color, clip);
}

// The border is what the second fill leaves of the first, so a translucent `inside` lets the
// border's colour show through. Taking the thickness off the radius keeps both curves about one
// centre: 12 with a border of 2 gives 10 inside.
void ShapePainter::StrokeRoundedRect(const CanvasRect& rect, float radius, float thickness,
                                     Color color, Color inside) {
  FillRoundedRect(rect, radius, color);
  FillRoundedRect(rect.Inset(thickness), std::max(0.0f, radius - thickness), inside);
}

SDL_Texture* ShapePainter::RingTexture(int outer, int thickness) {
  // The key holds no colour, because the tint is set at drawing. A slot left empty by a failed
  // build is tried again on the next call.
  auto& slot = rings_[{outer, thickness}];
  if (!slot) {
    const float center = static_cast<float>(outer + kMargin);
    const float r = static_cast<float>(outer);
    const float inner = static_cast<float>(outer - thickness);
    const bool disc = thickness >= outer;
    const SurfacePtr coverage = MakeCoverageSurface(2 * (outer + kMargin), [=](float x, float y) {
      const float d = std::hypot(x - center, y - center);
      return disc ? Coverage(d, r) : Coverage(d, r) * (1 - Coverage(d, inner));
    });
    slot = MakeCoverageTexture(renderer_, coverage.get());
  }
  return slot.get();
}

void ShapePainter::FillRing(SDL_FPoint center, float outer, float thickness, float fill,
                            float startDegrees, Color color) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  const int r = static_cast<int>(std::lround(outer));
  if (fill <= 0 || r < 1) {
    return;
  }
  // At least one pixel, so a thin ring does not vanish, and at most the radius, where it becomes a
  // disc.
  const int t = std::clamp(static_cast<int>(std::lround(thickness)), 1, r);
  // A full ring has no cut edges, so its start angle does not matter and the lasting ring cache
  // serves it.
  SDL_Texture* texture = fill < 1 ? SectorTexture(r, t, fill, startDegrees) : RingTexture(r, t);
  const float half = static_cast<float>(r + kMargin);
  if (!texture) {
    return;
  }
  Tint(texture, color);
  // For radius 10 this is 24 x 24, the texture's own size with its margin, so the copy is not
  // scaled.
  const SDL_FRect target{center.x - half, center.y - half, 2 * half, 2 * half};
  SDL_RenderCopyF(renderer_, texture, nullptr, &target);
  ground_.DrawnOver(KnownGround::Reach(target), Clip());
}

SDL_Texture* ShapePainter::SectorTexture(int outer, int thickness, float fill, float startDegrees) {
  // Quantised, so an unchanged fill reuses its texture and a moving one builds one a frame.
  const SectorKey key{outer, thickness, static_cast<int>(std::lround(fill * 4096)),
                      static_cast<int>(std::lround(std::fmod(startDegrees, 360.0f) * 16))};
  for (auto& [cached, texture] : sectors_) {
    if (cached == key) {
      return texture.get();
    }
  }
  const float center = static_cast<float>(outer + kMargin);
  const float r = static_cast<float>(outer);
  const float inner = static_cast<float>(outer - thickness);
  const bool disc = thickness >= outer;
  const float twoPi = 2 * std::numbers::pi_v<float>;
  const float end = fill * twoPi;
  const float start = startDegrees * std::numbers::pi_v<float> / 180;
  const SurfacePtr coverage = MakeCoverageSurface(2 * (outer + kMargin), [=](float x, float y) {
    const float dx = x - center;
    const float dy = y - center;
    const float d = std::hypot(dx, dy);
    const float band = disc ? Coverage(d, r) : Coverage(d, r) * (1 - Coverage(d, inner));
    if (band <= 0) {
      return 0.0f;
    }
    // Clockwise from the top; the distance to the nearer cut, in pixels along the arc,
    // positive inside the sector, smooths the two straight edges.
    float angle = std::atan2(dx, -dy) - start;
    // fmod keeps the sign of its input, so a turn is added and the rest taken again: -90 degrees
    // becomes 270, and every angle lands within one turn from the start.
    angle = std::fmod(std::fmod(angle, twoPi) + twoPi, twoPi);
    const float inside = std::min(angle, end - angle);
    const float outside = std::min(angle - end, twoPi - angle);
    // Angle times radius gives pixels along the arc. With a quarter fill, a pixel at 91 degrees
    // and 20 pixels out lies 0.35 outside the cut and keeps about 0.15 of its cover; one right on
    // the cut keeps half.
    const float signedDistance = (angle <= end ? inside : -outside) * std::max(d, 1.0f);
    return band * std::clamp(signedDistance + 0.5f, 0.0f, 1.0f);
  });
  TexturePtr texture = MakeCoverageTexture(renderer_, coverage.get());
  // The entry built first goes, even if it was used just now, as a hit does not move it. The
  // returned pointer lasts only until its entry is dropped, so it is to be drawn at once, not
  // kept.
  if (sectors_.size() >= kSectorCache) {
    sectors_.erase(sectors_.begin());
  }
  sectors_.emplace_back(key, std::move(texture));
  return sectors_.back().second.get();
}
