/*
 * Draws a frame in two passes over the shown objects: the first collects them and registers what
 * each will paint opaquely, the second draws them in the same order, so a fill can leave out
 * pixels that a later object paints. An object's index in visible_ ties the passes together, being
 * the order given both to AddCovers and to SetOrder. The letterbox is drawn before the objects,
 * straight in output pixels; the ad comes after them, through the same painter and in canvas
 * units.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <string>

#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"
#include "platform/input/ad_overlay.h"
#include "platform/input/visible_objects.h"
#include "platform/ui/palette.h"

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), painter_(renderer, fonts) {
  SDL_RendererInfo info{};
  // If the query fails this stays false, and the whole output is cleared each frame.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void Renderer::Draw(Engine& engine, const AdsService* ads, const InputState* input,
                    double seconds) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // Made anew each frame, so a resized output takes effect at the next draw, and made before
  // DrawLetterbox, which reads it.
  transform_ = CanvasTransform(width, height);
  // A clip left set on the target would cut the letterbox bars.
  SDL_RenderSetClipRect(renderer_, nullptr);
  DrawLetterbox(width, height, !plain_ && software_);

  visible_.clear();
  VisibleObjects::Walk(engine, [&](const VisibleObject& visible) { visible_.push_back(visible); });
  painter_.BeginFrame(transform_, seconds);
  // The canvas and every shape are drawn in order; a fill leaves out what a later opaque
  // shape paints whole.
  covers_.Clear();
  // In plain mode covers_ stays empty, and an empty set makes every fill go out in full.
  if (!plain_) {
    for (std::size_t i = 0; i < visible_.size(); ++i) {
      painter_.AddCovers(visible_[i], static_cast<int>(i), covers_);
    }
  }
  painter_.SetCovers(&covers_);
  // The canvas takes the place before object 0, so that the covers of every object may cut its
  // fill.
  painter_.SetOrder(-1);
  painter_.FillRect({0, 0, CanvasTransform::kWidth, CanvasTransform::kHeight}, palette::kCanvas);
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    if (painter_.SetClip(visible_[i].clip)) {
      painter_.SetOrder(static_cast<int>(i));
      painter_.Draw(visible_[i], input);
    }
  }
  // One past the last index: after objects 0 to 4 the ad draws as 5, so no object counts as later
  // than the ad and cuts its shapes.
  painter_.SetOrder(static_cast<int>(visible_.size()));
  if (ads && ads->CoversScreen()) {
    DrawAd(*ads, input);
  }
  // The covers hold for this frame's drawing order only; a fill made later with them still set
  // would lose pixels.
  painter_.SetCovers(nullptr);
  painter_.EndFrame();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::DrawLetterbox(int width, int height, bool besideCanvasOnly) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, palette::kLetterbox.r, palette::kLetterbox.g,
                         palette::kLetterbox.b, 255);
  if (!besideCanvasOnly) {
    SDL_RenderClear(renderer_);
    return;
  }
  // The canvas's own fill covers the rest.
  const CanvasRect canvas = transform_.Canvas();
  // The clamps keep 0 <= left <= right <= width, and the same downwards, so no bar gets a negative
  // size. A canvas at x 320, 360 wide and as high as a 1000 x 640 output gives left 320 and right
  // 680: two side bars of 320 pixels, while the top and bottom bars have no height and are
  // skipped.
  const int left = std::clamp(static_cast<int>(canvas.x), 0, width);
  const int top = std::clamp(static_cast<int>(canvas.y), 0, height);
  const int right = std::clamp(static_cast<int>(canvas.Right()), left, width);
  const int bottom = std::clamp(static_cast<int>(canvas.Bottom()), top, height);
  // The top and bottom bars take the full width, the side bars only the rows between them, so no
  // pixel is filled twice.
  const SDL_Rect bars[] = {{0, 0, width, top},
                           {0, bottom, width, height - bottom},
                           {0, top, left, bottom - top},
                           {right, top, width - right, bottom - top}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) {
      SDL_RenderFillRect(renderer_, &bar);
    }
  }
}

void Renderer::DrawAd(const AdsService& ads, const InputState* input) {
  // The clip of the last object drawn may still be set, and would cut the scrim and the card.
  painter_.SetClip({0, 0, CanvasTransform::kWidth, CanvasTransform::kHeight});
  painter_.FillRect({0, 0, CanvasTransform::kWidth, CanvasTransform::kHeight}, palette::kScrim);
  const CanvasRect& card = AdOverlay::kCard;
  painter_.FillRoundedRect(card, 20, palette::kSurface);

  // The tag's pill fits its word; the promotion and the button keep clear of their edges.
  constexpr float kPadding = 24;
  WidgetPainter::TextRequest tag{{&ads, 1},
                                 0,
                                 &adWords_.tag,
                                 palette::kCaption,
                                 true,
                                 palette::kPrimary,
                                 TextAlign::Center,
                                 false,
                                 0,
                                 10};
  const CanvasRect tagArea{card.x + 20, card.y + 20, card.width / 2, 26};
  // The padding counts on both sides: a word 30 wide makes a pill of 50, while one of 20 makes 40,
  // which is raised to the minimum of 44.
  const float tagWidth = painter_.TextWidth(tag, tagArea) + 2 * tag.padding;
  const CanvasRect pill{tagArea.x, tagArea.y, std::max(44.0f, tagWidth), tagArea.height};
  painter_.FillRoundedRect(pill, 13, palette::kPrimarySoft);
  painter_.DrawText(tag, pill);

  // The request takes a pointer, so the string is held in a local that outlives the call.
  const std::string text = ads.ShownAdText().value_or("");
  // The box starts 60 below the card's top and ends 16 above the close button, hence the 76 taken
  // off its height.
  painter_.DrawText({{&ads, 0},
                     0,
                     &text,
                     palette::kTitle,
                     true,
                     palette::kText,
                     TextAlign::Center,
                     true,
                     palette::kBody + 2,
                     kPadding},
                    {card.x, card.y + 60, card.width, AdOverlay::kCloseButton.y - card.y - 76});

  // One flag serves both the button and the corner cross, so they show the press together.
  const bool pressed = input && input->adClosePressed;
  painter_.DrawButtonBody(AdOverlay::kCloseButton, ButtonStyle::Primary, true, pressed, false);
  painter_.DrawText({{&ads, 2},
                     0,
                     &adWords_.close,
                     palette::kBody,
                     true,
                     palette::kOnPrimary,
                     TextAlign::Center,
                     false,
                     palette::kCaption,
                     12,
                     4},
                    AdOverlay::kCloseButton);

  static const std::string kCross = "\xC3\x97";
  const CanvasRect& corner = AdOverlay::kCloseCorner;
  painter_.FillCircle(corner.x + corner.width / 2, corner.y + corner.height / 2, 20,
                      pressed ? palette::kOutline : palette::kSurface);
  painter_.DrawText(
      {{&ads, 3}, 0, &kCross, palette::kTitle, false, palette::kText, TextAlign::Center, false, 0},
      corner);
}
