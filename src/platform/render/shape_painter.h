// ShapePainter: the filled shapes of the UI in output pixels: rectangles, rotated rectangles,
// rounded rectangles, circles and rings, with smooth edges. Round shapes come from white
// coverage textures made once per pixel size and tinted when drawn (a rounded rectangle's
// corners on a known ground come ready-blended, CornerTextures); a partial fill (clockwise
// from a start angle) gets a texture of its own with smooth cut edges too, kept while the
// fill stays the same. It keeps the ground its shapes leave (KnownGround), which whoever else
// draws onto the same output must keep told. Given the frame's covers (FrameCovers), a fill
// leaves out what an opaque shape drawn later in the frame paints over.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/corner_textures.h"
#include "platform/render/frame_covers.h"
#include "platform/render/known_ground.h"
#include "platform/render/sdl_handles.h"
#include "platform/ui/canvas_rect.h"
#include "platform/ui/color.h"

class ShapePainter {
 public:
  explicit ShapePainter(SDL_Renderer* renderer) : renderer_(renderer), corners_(renderer) {}

  void FillRect(const CanvasRect& rect, Color color);
  // A rectangle turned about `pivot` by `degrees` (counter-clockwise on screen).
  void FillRotatedRect(const CanvasRect& rect, SDL_FPoint pivot, float degrees, Color color);
  void FillRoundedRect(const CanvasRect& rect, float radius, Color color);
  // The pixels that FillRoundedRect paints whole: the column and the band between the
  // corners (either may be empty).
  static std::array<SDL_Rect, 2> RoundedSolid(const CanvasRect& rect, float radius);
  // A border of `thickness` inside `rect`, over whatever is below.
  void StrokeRoundedRect(const CanvasRect& rect, float radius, float thickness, Color color,
                         Color inside);
  // The part `fill` (0..1) of a ring of outer radius `outer`, clockwise from `startDegrees`
  // (0 = the top, clockwise positive). A thickness of at least the radius is a disc.
  void FillRing(SDL_FPoint center, float outer, float thickness, float fill, float startDegrees,
                Color color);
  void FillCircle(SDL_FPoint center, float radius, Color color) {
    FillRing(center, radius, radius, 1, 0, color);
  }

  // The opaque colour that every pixel a drawing into `target` would show on is certain to
  // hold under the present clip: the solid part of the last opaque shape, not drawn over.
  std::optional<Color> GroundUnder(const SDL_FRect& target) const;
  // Something else was drawn into `target` under the present clip.
  void DrawnOver(const SDL_FRect& target);
  // Something was drawn whose extent is not known, or the output was cleared.
  void Overdrawn() { ground_.Forget(); }

  // What later shapes of this frame paint whole (null: nothing is left out), and the place in
  // the frame's drawing order of the shapes drawn from now on.
  void SetCovers(const FrameCovers* covers) { covers_ = covers; }
  void SetOrder(int order) { order_ = order; }
  // Plain drawing: every fill in full and every corner blended, whatever the frame's covers
  // and the ground; the same pixels, for comparison.
  void SetPlain(bool plain) { plain_ = plain; }

 private:
  // The present clip, or null when there is none.
  const SDL_Rect* Clip();
  // Fills `rect` with the colour and blending set, less what later shapes cover.
  void FillUncovered(const SDL_FRect& rect);
  // The corner radius a rounded rectangle is drawn with, in whole pixels.
  static int CornerRadius(const CanvasRect& rect, float radius);
  static constexpr int kMargin = 2;  // pixels around a ring texture, so the fan stays inside it
  static constexpr std::size_t kSectorCache = 8;

  struct SectorKey {
    int outer;
    int thickness;
    int fill;
    int start;
    friend bool operator==(const SectorKey&, const SectorKey&) = default;
  };

  SDL_Texture* RingTexture(int outer, int thickness);
  SDL_Texture* SectorTexture(int outer, int thickness, float fill, float startDegrees);
  void DrawCorner(SDL_Texture* corner, int radius, int quadrant, float x, float y);

  SDL_Renderer* renderer_;
  KnownGround ground_;
  const FrameCovers* covers_ = nullptr;
  int order_ = 0;
  bool plain_ = false;
  std::vector<SDL_Rect> pieces_;
  SDL_Rect clip_{};
  std::map<std::pair<int, int>, TexturePtr> rings_;
  CornerTextures corners_;
  std::vector<std::pair<SectorKey, TexturePtr>> sectors_;  // oldest first
};
