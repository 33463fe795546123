// WidgetPainter draws the UI kit's components of one shown object in the app's one look:
// panel backgrounds, images (with fill amounts and rotation), buttons by style with pressed,
// focused and disabled looks, input fields with placeholder, focus ring, selection and caret, and
// labels laid out inside their rectangle (TextLayout), a button's inside its padding. Rectangles
// arrive in canvas units and are drawn at the output's pixel size.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/input/input_state.h"
#include "platform/input/visible_object.h"
#include "platform/render/font_library.h"
#include "platform/render/shape_painter.h"
#include "platform/render/text_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_transform.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

class WidgetPainter {
 public:
  struct TextRequest {
    TextKey key;
    unsigned revision = 0;
    const std::string* text = nullptr;
    float fontSize = 16;
    bool bold = false;
    Color color;
    TextAlign align = TextAlign::Left;
    bool wrap = true;
    float minFontSize = 0;  // the smallest size to try before a word is broken or cut
    float padding = 0;      // left and right, in canvas units
    float paddingY = 0;     // top and bottom, in canvas units
  };

  WidgetPainter(SDL_Renderer* renderer, FontLibrary& fonts)
      : renderer_(renderer), fonts_(fonts), shapes_(renderer), texts_(renderer, fonts) {}

  void BeginFrame(const CanvasTransform& transform, double seconds);
  void EndFrame() { texts_.EndFrame(); }

  // The clip every following drawing stays inside (canvas units); false when it is empty.
  bool SetClip(const CanvasRect& clip);
  void Draw(const VisibleObject& visible, const InputState* input);
  // Adds to `covers` the pixels that Draw(visible) paints whole with an opaque colour (a panel's
  // background, a full rectangle or rounded rectangle), for the shape drawn at `order`.
  void AddCovers(const VisibleObject& visible, int order, FrameCovers& covers) const;
  // What the rest of the frame covers (null: nothing), and the drawing order from now on.
  void SetCovers(const FrameCovers* covers) { shapes_.SetCovers(covers); }
  void SetOrder(int order) { shapes_.SetOrder(order); }
  // Plain drawing (see ShapePainter::SetPlain).
  void SetPlain(bool plain) {
    plain_ = plain;
    shapes_.SetPlain(plain);
  }

  void DrawText(const TextRequest& request, const CanvasRect& rect, float rotation = 0);
  // How wide, in canvas units, the text of `request` is drawn inside `rect`.
  float TextWidth(const TextRequest& request, const CanvasRect& rect);
  // How a label's text is laid out when drawn in `rect`, a button's caption within its
  // padding, at the scale of the frame begun last.
  TextLines LabelLines(const Label& label, const CanvasRect& rect, const Button* button);
  void DrawButtonBody(const CanvasRect& rect, ButtonStyle style, bool enabled, bool pressed,
                      bool focused);
  void FillRect(const CanvasRect& rect, Color color);
  void FillRoundedRect(const CanvasRect& rect, float radius, Color color);
  void FillCircle(float x, float y, float radius, Color color);

  const TextCache& Texts() const { return texts_; }

 private:
  void DrawImage(const Image& image, const VisibleObject& visible);
  void DrawField(const InputField& field, const CanvasRect& rect, bool focused);
  void DrawLabel(const Label& label, const VisibleObject& visible, const Button* button);
  TextRequest LabelRequest(const Label& label, const Button* button) const;
  CanvasRect TextArea(const TextRequest& request, const CanvasRect& rect) const;
  TextStyle StyleFor(const TextRequest& request, const CanvasRect& areaPx) const;
  float Px(float canvasUnits) const { return canvasUnits * transform_.Scale(); }
  // The output pixels a clip in canvas units lets through.
  SDL_Rect ClipPixels(const CanvasRect& clip) const;

  // Draws the text measured last for `key` at `target`.
  void PutText(TextKey key, const SDL_FRect& target);
  // How far in pixels the start `text` of a field's shown text reaches at `pixelSize`.
  float FieldTextWidth(std::string_view text, int pixelSize);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  ShapePainter shapes_;
  TextCache texts_;
  CanvasTransform transform_;
  CanvasRect clip_;
  double seconds_ = 0;
  bool plain_ = false;
};
