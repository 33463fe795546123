// Texts drawn onto a ground known to be one opaque colour are copied, not blended: the pixels
// must be the ones blending gives, and where the ground is not certain the text is blended.
#include "platform/render/widget_painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/font_library.h"
#include "platform/render/sdl_handles.h"
#include "platform/ui/palette.h"

namespace {

// Two pixels to a canvas unit; Differences uses the same factor to find the square, so the two
// must change together.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// Drawn before each text in the reference frames, far from everything else: the ground is
// then this square, so every text is blended.
constexpr CanvasRect kElsewhere{350, 630, 4, 4};

using Scene = std::function<void(WidgetPainter&, const std::function<void()>& beforeText)>;

// Renders one frame of the scene in memory and hands over its pixels. With blendEveryText the
// scene's callback draws the square, otherwise it does nothing; the two frames are alike in all
// other drawing.
SurfacePtr Draw(const Scene& scene, bool blendEveryText) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  // The renderer draws into the surface's memory, so the surface has to outlive it; it does, as it
  // passes to the caller.
  RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
  {
    WidgetPainter painter(software.get(), FontLibrary::Shared());
    painter.BeginFrame(CanvasTransform(kWidth, kHeight), 0);
    painter.FillRect({0, 0, CanvasTransform::kWidth, CanvasTransform::kHeight}, palette::kCanvas);
    // A scene calls this after its last fill and before each text. A fill in between would become
    // the latest ground, and the reference text might then be copied as well.
    scene(painter, [&] {
      if (blendEveryText) {
        painter.FillRect(kElsewhere, palette::kPrimary);
      }
    });
    painter.EndFrame();
    // SDL may hold drawing commands back in a batch; without the flush the surface could be read
    // before they have run.
    SDL_RenderFlush(software.get());
  }
  return surface;
}

// The pixels that differ, but for the reference frames' square.
int Differences(SDL_Surface* a, SDL_Surface* b) {
  int differ = 0;
  for (int y = 0; y < kHeight; ++y) {
    // The pitch is a row's length in bytes and may include padding, so the row is found by byte
    // offset before the cast to pixels.
    const auto* rowA =
        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
    const auto* rowB =
        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < kWidth; ++x) {
      // In pixels the square covers 700 to 707 across and 1260 to 1267 down. Only the reference
      // frame has it, so it would otherwise count as 64 differences.
      const bool square = x >= 2 * kElsewhere.x && x < 2 * kElsewhere.Right() &&
                          y >= 2 * kElsewhere.y && y < 2 * kElsewhere.Bottom();
      differ += !square && rowA[x] != rowB[x];
    }
  }
  return differ;
}

WidgetPainter::TextRequest Request(const void* owner, const std::string& text, Color color) {
  WidgetPainter::TextRequest request;
  request.key = {owner, 0};
  // The request keeps a pointer, so the string must live until the text is drawn; a temporary that
  // ends with the call to Request would leave it dangling.
  request.text = &text;
  request.color = color;
  request.wrap = false;
  return request;
}

TEST(WidgetPainterTest, TextsOnACertainGroundShowThePixelsBlendingGives) {
  // Two frames without any text would match too, so a missing font has to stop the test here.
  ASSERT_NE(FontLibrary::Shared().Get(32, false), nullptr) << "no font found";
  const std::string line = "150gr of Pork=40.5gr of proteins";
  const std::string cross = "\xC3\x97";
  // Only the addresses of these two are used, as owners in the keys, to keep two texts of one
  // frame apart.
  int first = 0;
  int second = 0;
  // Spans 16 to 344 across and 100 to 148 down. With a corner radius of 12, a text box from 28 to
  // 332 just clears the rounded corners.
  constexpr CanvasRect kCard{16, 100, 328, 48};
  struct Case {
    const char* what;
    Scene scene;
  };
  // The scenes range from a plain card to grounds that are only partly the card's colour. In the
  // clip scene the card is painted down to 124 only, while the text box reaches 148, so its lower
  // half lies on the canvas: trusting the card's full rectangle would copy the wrong colour there.
  const Case cases[] = {
      {"on its card, clear of the corners",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.FillRoundedRect(kCard, 12, palette::kSurface);
         before();
         p.DrawText(Request(&first, line, palette::kText), {28, 100, 304, 48});
       }},
      {"two texts side by side on one card",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.FillRoundedRect(kCard, 12, palette::kSurface);
         before();
         p.DrawText(Request(&first, line, palette::kText), {28, 100, 260, 48});
         before();
         p.DrawText(Request(&second, cross, palette::kMutedText), {300, 100, 32, 48});
       }},
      {"the second text over the first",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.FillRoundedRect(kCard, 12, palette::kSurface);
         before();
         p.DrawText(Request(&first, line, palette::kText), {28, 100, 304, 48});
         before();
         p.DrawText(Request(&second, line, palette::kDanger), {40, 104, 292, 40});
       }},
      {"running over the card's rounded corner onto the canvas",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.FillRoundedRect(kCard, 12, palette::kSurface);
         before();
         p.DrawText(Request(&first, line, palette::kText), {0, 96, 360, 40});
       }},
      {"under a translucent layer over the card",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.FillRoundedRect(kCard, 12, palette::kSurface);
         p.FillRect(kCard, palette::kShadow);
         before();
         p.DrawText(Request(&first, line, palette::kText), {28, 100, 304, 48});
       }},
      {"the card cut by a clip the text is not",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.SetClip({0, 0, 360, 124});
         p.FillRoundedRect(kCard, 12, palette::kSurface);
         p.SetClip({0, 0, 360, 640});
         before();
         p.DrawText(Request(&first, line, palette::kText), {28, 100, 304, 48});
       }},
      {"on a button's body, in the middle",
       [&](WidgetPainter& p, const std::function<void()>& before) {
         p.DrawButtonBody(kCard, ButtonStyle::Primary, true, false, false);
         before();
         WidgetPainter::TextRequest request = Request(&first, line, palette::kOnPrimary);
         request.align = TextAlign::Center;
         p.DrawText(request, kCard);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each call builds its own surface, renderer and painter, so the second frame starts without
    // the first one's drawing.
    const SurfacePtr drawn = Draw(c.scene, false);
    const SurfacePtr blended = Draw(c.scene, true);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(blended, nullptr);
    // No tolerance: a copied text must match the blended one in every channel, at the soft edges
    // of its letters too.
    EXPECT_EQ(Differences(drawn.get(), blended.get()), 0);
  }
}

}  // namespace
