// Renderer: draws one frame of the app: the shown objects in layout order on the 360 x 640
// reference canvas, scaled to the output and letterboxed, then the full-screen house ad over
// everything while it covers the screen. It draws at the output's own pixel size (sharp on
// high-density displays) and only what is visible: a long list costs what is on screen.
#pragma once

#include <utility>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/input/visible_object.h"
#include "platform/render/ad_words.h"
#include "platform/render/font_library.h"
#include "platform/render/frame_covers.h"
#include "platform/render/widget_painter.h"
#include "platform/ui/canvas_transform.h"

class Engine;
class AdsService;

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, FontLibrary& fonts);

  // Draws into the renderer's target; `ads` and `input` may be null. `seconds` drives the
  // caret's blink. The caller presents.
  void Draw(Engine& engine, const AdsService* ads, const InputState* input, double seconds);
  void SetAdWords(AdWords words) { adWords_ = std::move(words); }
  // Plain drawing, for comparison: the output cleared whole, every shape drawn in full and
  // every corner blended. Off (the default), a fill leaves out what a later opaque shape
  // paints whole, the letterbox is filled beside the canvas only and a corner on a known
  // ground is copied ready-blended: the same pixels for less work.
  void SetPlainDrawing(bool plain) {
    plain_ = plain;
    painter_.SetPlain(plain);
  }

  const CanvasTransform& Transform() const { return transform_; }
  const TextCache& Texts() const { return painter_.Texts(); }

 private:
  void DrawAd(const AdsService& ads, const InputState* input);
  // The bars beside the canvas, or the whole output.
  void DrawLetterbox(int width, int height, bool besideCanvasOnly);

  SDL_Renderer* renderer_;
  WidgetPainter painter_;
  CanvasTransform transform_;
  AdWords adWords_;
  std::vector<VisibleObject> visible_;
  FrameCovers covers_;
  bool plain_ = false;
  // A graphics card clears its whole output at no cost, and its drivers expect each frame to
  // start with a clear; the software renderer writes every pixel it clears.
  bool software_ = false;
};
