/*
 * Paints the visible objects of a frame, turning canvas units into pixels through the transform
 * given to BeginFrame, which has to come first. Draw paints an object's components from back to
 * front, and AddCovers reports which opaque areas that painting is sure to fill. Texts go from a
 * TextRequest through TextArea and StyleFor to the text cache, which must measure a key before
 * PutText can draw it. clip_ mirrors the clip set on the renderer, so code that narrows it saves
 * it and puts it back.
 */
#include "platform/render/widget_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/text_layout.h"
#include "platform/render/turn.h"
#include "platform/ui/caret_blink.h"
#include "platform/ui/palette.h"
#include "platform/ui/panel.h"

namespace {

constexpr float kButtonRadius = 12;
constexpr float kFieldRadius = 10;
constexpr float kFieldPadding = 12;
constexpr float kButtonPadding = 12;
// Two lines of body text still keep clear of a 48-pixel button's top and bottom edges.
constexpr float kButtonPaddingY = 4;
constexpr Color kTrack = palette::kDisabled;

// The corners of a rounded rectangle image: a button's, or half its height when lower.
float ImageCornerRadius(const CanvasRect& rect) {
  // DrawImage and AddCovers both take the radius from here, so the area reported as covered
  // matches the corners drawn. A height of 10 gives 5, a height of 40 gives 12.
  return std::min(rect.height / 2, kButtonRadius);
}

// Scales the colour channels and keeps the alpha: 200 darkened by 0.25 becomes 150. `by` has to
// stay within 0 to 1 for the result to fit a byte.
Color Darken(Color color, float by) {
  auto channel = [by](std::uint8_t value) {
    return static_cast<std::uint8_t>(std::lround(value * (1 - by)));
  };
  return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

}  // namespace

void WidgetPainter::BeginFrame(const CanvasTransform& transform, double seconds) {
  // The target was cleared: nothing drawn before is known to lie under what comes.
  shapes_.Overdrawn();
  transform_ = transform;
  seconds_ = seconds;
  // Forgetting the old clip makes the SetClip below reach the renderer. Otherwise a clip left at
  // the full canvas would compare equal and keep the pixels of the previous transform. For the
  // same reason transform_ is set before it.
  clip_ = {};
  SetClip({0, 0, CanvasTransform::kWidth, CanvasTransform::kHeight});
}

// Returns whether the clip leaves anything to draw. The new clip is recorded even when it is
// empty, so a caller has to restore the old one in either case.
bool WidgetPainter::SetClip(const CanvasRect& clip) {
  if (clip == clip_) {
    return !clip.Empty();
  }
  clip_ = clip;
  const SDL_Rect rect = ClipPixels(clip);
  SDL_RenderSetClipRect(renderer_, &rect);
  return !clip.Empty();
}

// Position and size are each cut to whole pixels, so x 10.7 and width 20.9 give 10 and 20. SetClip
// and AddCovers share this, which keeps the reported covers inside the clip really used.
SDL_Rect WidgetPainter::ClipPixels(const CanvasRect& clip) const {
  const CanvasRect px = transform_.ToPixels(clip);
  return {static_cast<int>(px.x), static_cast<int>(px.y),
          static_cast<int>(std::max(0.0f, px.width)), static_cast<int>(std::max(0.0f, px.height))};
}

void WidgetPainter::FillRect(const CanvasRect& rect, Color color) {
  shapes_.FillRect(transform_.ToPixels(rect), color);
}

void WidgetPainter::FillRoundedRect(const CanvasRect& rect, float radius, Color color) {
  shapes_.FillRoundedRect(transform_.ToPixels(rect), Px(radius), color);
}

void WidgetPainter::FillCircle(float x, float y, float radius, Color color) {
  shapes_.FillCircle({transform_.ToPixelX(x), transform_.ToPixelY(y)}, Px(radius), color);
}

// The order of the blocks is the stacking order: the label comes last and lies on the panel, image
// and button body. A null input means nothing is pressed or focused.
void WidgetPainter::Draw(const VisibleObject& visible, const InputState* input) {
  GameObject& object = *visible.object;
  if (auto* panel = object.GetComponent<Panel>(); panel && panel->opaque) {
    FillRect(visible.rect, panel->background);
  }
  if (auto* image = object.GetComponent<Image>()) {
    DrawImage(*image, visible);
  }
  auto* button = object.GetComponent<Button>();
  const bool focused = input && input->focused.Is(&object);
  if (button) {
    // focused is true only with an input, so focusVisible is never read through a null pointer.
    DrawButtonBody(visible.rect, button->style, button->interactable,
                   input && input->pressed.Is(&object), focused && input->focusVisible);
  }
  if (auto* field = object.GetComponent<InputField>()) {
    DrawField(*field, visible.rect, focused);
  }
  if (auto* label = object.GetComponent<Label>()) {
    // The button goes along because it gives the label its padding and, when not interactable, its
    // colour.
    DrawLabel(*label, visible, button);
  }
}

// Reports areas that are fully opaque after Draw, each cut to the object's clip. Reporting too
// little is harmless here, but an area Draw does not fill must never be added. Button bodies are
// left out, as their look depends on state.
void WidgetPainter::AddCovers(const VisibleObject& visible, int order, FrameCovers& covers) const {
  // Only what Draw paints whatever the object's state, under the clip it is drawn with.
  if (visible.clip.Empty()) {
    return;
  }
  const SDL_Rect clip = ClipPixels(visible.clip);
  auto add = [&](const SDL_Rect& area) {
    SDL_Rect inside{};
    if (SDL_IntersectRect(&area, &clip, &inside)) {
      covers.Add(order, inside);
    }
  };
  const GameObject& object = *visible.object;
  const CanvasRect px = transform_.ToPixels(visible.rect);
  const SDL_Rect whole = KnownGround::Inside({px.x, px.y, px.width, px.height});
  // Rotation is not tested here because Draw fills a panel's background unturned.
  if (auto* panel = object.GetComponent<Panel>();
      panel && panel->opaque && panel->background.a == 255) {
    add(whole);
  }
  const Image* image = object.GetComponent<Image>();
  // A translucent, partly filled or turned image does not fill its rectangle with opaque pixels.
  // Circles and rings pass this test but add nothing below.
  if (!image || image->color.a != 255 || image->FillAmount() < 1 || visible.rotation != 0) {
    return;
  }
  if (image->shape == ImageShape::Rectangle) {
    add(whole);
  } else if (image->shape == ImageShape::RoundedRectangle) {
    for (const SDL_Rect& part :
         ShapePainter::RoundedSolid(px, Px(ImageCornerRadius(visible.rect)))) {
      add(part);
    }
  }
}

void WidgetPainter::DrawButtonBody(const CanvasRect& rect, ButtonStyle style, bool enabled,
                                   bool pressed, bool focused) {
  // Ring and gap are painted first and the body covers their middle. The ring reaches 5 units out
  // and the gap 2, so 3 units of ring stay visible; a button 100 wide gets a ring of 110 and a gap
  // of 104.
  if (focused) {
    const CanvasRect ring{rect.x - 5, rect.y - 5, rect.width + 10, rect.height + 10};
    const CanvasRect gap{rect.x - 2, rect.y - 2, rect.width + 4, rect.height + 4};
    FillRoundedRect(ring, kButtonRadius + 5, palette::kFocusRing);
    FillRoundedRect(gap, kButtonRadius + 2, palette::kFocusGap);
  }
  if (!enabled) {
    FillRoundedRect(rect, kButtonRadius, palette::kDisabled);
    return;
  }
  // The shadow is the button's own shape 2 units lower, so the body painted next leaves only its
  // lower edge showing. A pressed button loses it.
  const bool raised = !pressed && style != ButtonStyle::Link && style != ButtonStyle::Secondary;
  if (raised) {
    FillRoundedRect({rect.x, rect.y + 2, rect.width, rect.height}, kButtonRadius, palette::kShadow);
  }
  switch (style) {
    case ButtonStyle::Primary:
      FillRoundedRect(rect, kButtonRadius,
                      pressed ? Darken(palette::kPrimary, 0.25f) : palette::kPrimary);
      break;
    case ButtonStyle::Danger:
      FillRoundedRect(rect, kButtonRadius,
                      pressed ? Darken(palette::kDanger, 0.25f) : palette::kDanger);
      break;
    case ButtonStyle::Secondary: {
      const CanvasRect px = transform_.ToPixels(rect);
      // The border is rounded to whole pixels and kept at 1 or more, so it does not vanish at a
      // small scale.
      shapes_.StrokeRoundedRect(px, Px(kButtonRadius), std::max(1.0f, std::round(Px(1))),
                                palette::kOutline,
                                pressed ? palette::kPrimarySoft : palette::kSurface);
      break;
    }
    case ButtonStyle::Tile:
      FillRoundedRect(rect, kButtonRadius + 2,
                      pressed ? palette::kPressedSoft : palette::kPrimarySoft);
      break;
    // A link has no body of its own until it is pressed.
    case ButtonStyle::Link:
      if (pressed) {
        FillRoundedRect(rect, kButtonRadius, palette::kPrimarySoft);
      }
      break;
  }
}

void WidgetPainter::DrawImage(const Image& image, const VisibleObject& visible) {
  const CanvasRect& rect = visible.rect;
  const float fill = image.FillAmount();
  const SDL_FPoint origin{transform_.ToPixelX(rect.x), transform_.ToPixelY(rect.y)};
  // Objects turn about their top left corner, so the centre of a round shape has to be turned
  // about that corner too.
  const SDL_FPoint middle = Turn(
      origin,
      {transform_.ToPixelX(rect.x + rect.width / 2), transform_.ToPixelY(rect.y + rect.height / 2)},
      visible.rotation);
  const float radius = Px(std::min(rect.width, rect.height) / 2);
  // Round fills start at the top of the shape as it is turned on screen.
  const float start = -visible.rotation;
  switch (image.shape) {
    case ImageShape::Rectangle: {
      // The fill grows from the left: 0.25 of a width of 200 draws 50 units.
      const CanvasRect part{rect.x, rect.y, rect.width * fill, rect.height};
      if (visible.rotation != 0) {
        shapes_.FillRotatedRect(transform_.ToPixels(part), origin, visible.rotation, image.color);
      } else {
        FillRect(part, image.color);
      }
      break;
    }
    case ImageShape::RoundedRectangle: {
      const CanvasRect saved = clip_;
      // The full shape is drawn and the clip cuts it at the fill, so the left corners stay round
      // and the cut edge is straight. Shrinking the rectangle instead would round both ends.
      if (SetClip(clip_.Intersect({rect.x, rect.y, rect.width * fill, rect.height}))) {
        FillRoundedRect(rect, ImageCornerRadius(rect), image.color);
      }
      // This stands outside the condition because SetClip replaces the clip even when it returns
      // false.
      SetClip(saved);
      break;
    }
    case ImageShape::Circle:
      // A ring as thick as its radius is a full disc, so a partial fill becomes a pie slice.
      shapes_.FillRing(middle, radius, radius, fill, start, image.color);
      break;
    case ImageShape::Ring: {
      const float thickness = Px(image.ringThickness);
      // The track is a whole ring, and the filled part is painted over it.
      shapes_.FillRing(middle, radius, thickness, 1, 0, kTrack);
      shapes_.FillRing(middle, radius, thickness, fill, start, image.color);
      break;
    }
  }
}

void WidgetPainter::DrawField(const InputField& field, const CanvasRect& rect, bool focused) {
  const CanvasRect px = transform_.ToPixels(rect);
  const float border = std::max(1.0f, std::round(Px(focused ? 2 : 1)));
  shapes_.StrokeRoundedRect(px, Px(kFieldRadius), border,
                            focused ? palette::kPrimary : palette::kOutline, palette::kSurface);
  const bool empty = field.Text().empty();
  const CanvasRect inner{rect.x + kFieldPadding, rect.y, rect.width - 2 * kFieldPadding,
                         rect.height};
  const CanvasRect saved = clip_;
  if (!SetClip(clip_.Intersect(inner))) {
    SetClip(saved);
    return;
  }
  const CanvasRect innerPx = transform_.ToPixels(inner);
  // A placeholder too long for the box ends in an ellipsis; a typed text shows its end.
  const TextStyle style{static_cast<int>(std::lround(Px(palette::kBody))),
                        false,
                        empty ? palette::kMutedText : palette::kText,
                        TextAlign::Left,
                        0,
                        empty ? static_cast<int>(innerPx.width) : 0};
  // A field shows the end of its text, so only the end that fits one line is drawn.
  const std::string shown =
      empty ? field.placeholder
            : std::string(TextLayout::EndWithin(field.Text(), static_cast<int>(innerPx.width)));
  // The placeholder and the typed text have separate slots, so switching between them does not
  // overwrite the other's entry. The revision can stay 0, since Measure compares the text itself.
  const TextKey key{&field, empty ? 1 : 0};
  const TextSize text = texts_.Measure(key, 0, shown, style);
  // A text longer than the box shows its end, where the caret is.
  float x = innerPx.x;
  if (!empty && text.width > innerPx.width) {
    // With the inner right edge at 300, a text 400 wide and a scale of 1, x is -102 and the text
    // ends at 298. The clip hides the part to the left of the box.
    x = innerPx.Right() - static_cast<float>(text.width) - Px(2);
  }
  // Where a byte offset of the field's text falls on the shown part, which is its end.
  const std::size_t shownFrom = empty ? 0 : field.Text().size() - shown.size();
  // Offsets are bytes into the whole text and are moved to the shown part. With 1000 bytes of
  // which the last 200 are shown, offset 850 measures the first 50 shown bytes, while 700 lies
  // before them and lands on x.
  auto xAt = [&](std::size_t offset) {
    if (empty || offset >= field.Text().size()) {
      return x + static_cast<float>(text.width);
    }
    offset = offset > shownFrom ? offset - shownFrom : 0;
    return x + FieldTextWidth(std::string_view(shown).substr(0, offset), style.pixelSize);
  };
  const float lineHeight = Px(palette::kBody * 1.3f);
  const float lineTop = std::round(innerPx.y + (innerPx.height - lineHeight) / 2);
  // The selection is painted before the text so that the text stays readable on top of it.
  if (focused && field.HasSelection()) {
    const float from = xAt(field.SelectionStart());
    shapes_.FillRect({std::round(from), lineTop, std::round(xAt(field.SelectionEnd()) - from),
                      std::round(lineHeight)},
                     palette::kPrimarySoft);
  }
  if (text.width > 0) {
    const SDL_FRect target{x, std::round(innerPx.y + (innerPx.height - text.height) / 2),
                           static_cast<float>(text.width), static_cast<float>(text.height)};
    PutText(key, target);
  }
  if (focused && CaretBlink::On(seconds_)) {
    // An empty field has its placeholder measured, so xAt would put the caret behind that; it
    // belongs at the start instead.
    const float caretX = empty ? innerPx.x : xAt(field.Caret()) + Px(1);
    shapes_.FillRect(
        {std::round(caretX), lineTop, std::max(1.0f, std::round(Px(2))), std::round(lineHeight)},
        palette::kPrimary);
  }
  SetClip(saved);
}

// The key must have been measured first, and target must have the size Measure returned, as the
// bands are copied without scaling.
void WidgetPainter::PutText(TextKey key, const SDL_FRect& target) {
  // Onto a ground known to be one opaque colour the text is copied, not blended, and only
  // where it differs from the ground (on whole pixels, where the bands fall exactly).
  const std::optional<Color> ground = shapes_.GroundUnder(target);
  SDL_Texture* texture = texts_.Texture(key, ground);
  if (!texture) {
    return;
  }
  const bool onPixels = target.x == std::floor(target.x) && target.y == std::floor(target.y);
  const std::span<const SDL_Rect> ink = ground && onPixels && !plain_
                                            ? texts_.InkOnGround(key, *ground)
                                            : std::span<const SDL_Rect>();
  // No bands means the texture is copied whole, and the loop below then has nothing to do.
  if (ink.empty()) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
  }
  for (const SDL_Rect& band : ink) {
    // Bands are relative to the texture: {8, 3, 12, 2} with the target at (40, 100) is copied to
    // (48, 103).
    const SDL_Rect to{static_cast<int>(target.x) + band.x, static_cast<int>(target.y) + band.y,
                      band.w, band.h};
    SDL_RenderCopy(renderer_, texture, &band, &to);
  }
  // This comes after the ground was asked for: from now on the area holds text and is no longer
  // one plain colour.
  shapes_.DrawnOver(target);
}

// Measures in the regular weight, which is also the one DrawField draws with; a different weight
// would shift the caret and the selection. Gives 0 for an empty text, no font or a failure.
float WidgetPainter::FieldTextWidth(std::string_view text, int pixelSize) {
  TTF_Font* font = text.empty() ? nullptr : fonts_.Get(pixelSize, false);
  int width = 0;
  if (font && TTF_SizeUTF8(font, std::string(text).c_str(), &width, nullptr) != 0) {
    width = 0;
  }
  return static_cast<float>(width);
}

// The request points at the label's own text and uses its address as the key, so it must not
// outlive the label. DrawLabel and LabelLines both build on it, which keeps the reported lines
// equal to the drawn ones.
WidgetPainter::TextRequest WidgetPainter::LabelRequest(const Label& label,
                                                       const Button* button) const {
  TextRequest request;
  request.key = {&label, 0};
  request.revision = label.Revision();
  request.text = &label.Text();
  request.fontSize = label.fontSize;
  request.bold = label.bold;
  request.color = button && !button->interactable ? palette::kOnDisabled : label.color;
  request.align = label.align;
  request.wrap = label.wrap;
  request.minFontSize = label.minFontSize;
  request.padding = button ? kButtonPadding : 0;
  request.paddingY = button ? kButtonPaddingY : 0;
  return request;
}

void WidgetPainter::DrawLabel(const Label& label, const VisibleObject& visible,
                              const Button* button) {
  DrawText(LabelRequest(label, button), visible.rect, visible.rotation);
}

TextLines WidgetPainter::LabelLines(const Label& label, const CanvasRect& rect,
                                    const Button* button) {
  const TextRequest request = LabelRequest(label, button);
  const CanvasRect inner = TextArea(request, rect);
  if (inner.Empty()) {
    return {};
  }
  return texts_.LayOut(label.Text(), StyleFor(request, transform_.ToPixels(inner)));
}

// Padding is taken off both sides: a button of 100 by 48 leaves 76 by 40 for its label. A box
// smaller than its padding gives a negative size, so callers check the result before using it.
CanvasRect WidgetPainter::TextArea(const TextRequest& request, const CanvasRect& rect) const {
  return {rect.x + request.padding, rect.y + request.paddingY, rect.width - 2 * request.padding,
          rect.height - 2 * request.paddingY};
}

TextStyle WidgetPainter::StyleFor(const TextRequest& request, const CanvasRect& areaPx) const {
  TextStyle style;
  style.pixelSize = std::max(4, static_cast<int>(std::lround(Px(request.fontSize))));
  style.bold = request.bold;
  style.color = request.color;
  style.align = request.align;
  (request.wrap ? style.wrapWidth : style.maxWidth) = std::max(1, static_cast<int>(areaPx.width));
  // The limits are kept at 1 or more because 0 means no limit to the layout: an area 0.6 pixels
  // high is cut to 0 and would otherwise hold the full number of lines.
  style.maxHeight = std::max(1, static_cast<int>(areaPx.height));
  if (request.minFontSize > 0) {
    style.minPixelSize = std::max(4, static_cast<int>(std::lround(Px(request.minFontSize))));
  }
  return style;
}

// Measures with the same key and style as DrawText, so drawing the same request in a box of the
// same size finds its text ready. The result is in canvas units: 150 pixels at a scale of 1.5 are
// 100.
float WidgetPainter::TextWidth(const TextRequest& request, const CanvasRect& rect) {
  const CanvasRect inner = TextArea(request, rect);
  if (inner.Empty() || request.text->empty()) {
    return 0;
  }
  const TextStyle style = StyleFor(request, transform_.ToPixels(inner));
  const TextSize text = texts_.Measure(request.key, request.revision, *request.text, style);
  return static_cast<float>(text.width) / transform_.Scale();
}

void WidgetPainter::DrawText(const TextRequest& request, const CanvasRect& rect, float rotation) {
  const CanvasRect inner = TextArea(request, rect);
  if (inner.Empty() || request.text->empty()) {
    return;
  }
  const CanvasRect px = transform_.ToPixels(inner);
  const TextStyle style = StyleFor(request, px);
  const TextSize text = texts_.Measure(request.key, request.revision, *request.text, style);
  if (text.width <= 0) {
    return;
  }
  float x = px.x;
  if (request.align == TextAlign::Center) {
    // The offset is rounded so that centring adds no half pixel: (200 - 75) / 2 is 62.5 and
    // becomes 63. PutText can use the ink bands only on whole pixels.
    x = px.x + std::round((px.width - text.width) / 2);
  } else if (request.align == TextAlign::Right) {
    x = px.Right() - static_cast<float>(text.width);
  }
  // Centred in its box when it fits; a text taller than its box starts at the top and is cut.
  const float y =
      text.height <= px.height ? px.y + std::round((px.height - text.height) / 2) : px.y;
  const SDL_FRect target{x, y, static_cast<float>(text.width), static_cast<float>(text.height)};
  if (rotation != 0) {
    if (SDL_Texture* texture = texts_.Texture(request.key)) {
      // SDL takes the pivot relative to the target's top left corner and turns clockwise for
      // positive angles, hence the subtraction here and the negated rotation below. The pivot is
      // the corner of the unpadded box, the same one images turn about.
      const SDL_FPoint pivot{transform_.ToPixelX(rect.x) - x, transform_.ToPixelY(rect.y) - y};
      SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -rotation, &pivot, SDL_FLIP_NONE);
      shapes_.Overdrawn();
    }
    return;
  }
  // A text taller than its box shows the whole lines that fit, never half a line.
  CanvasRect box = rect;
  if (text.height > px.height && text.lineHeight > 0 && px.height >= text.lineHeight) {
    const float lines = std::floor(px.height / static_cast<float>(text.lineHeight));
    box.height = lines * static_cast<float>(text.lineHeight) / transform_.Scale();
  }
  const CanvasRect saved = clip_;
  if (SetClip(clip_.Intersect(box))) {
    PutText(request.key, target);
  }
  SetClip(saved);
}
