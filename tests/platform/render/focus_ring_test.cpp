// The keyboard focus ring as drawn: a white gap round the button and a dark ring round the
// gap, each at least 3:1 against what it touches, whatever the button's style.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/input/screen_scene.h"
#include "platform/render/font_library.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_handles.h"
#include "platform/ui/contrast.h"
#include "platform/ui/palette.h"

using namespace screen_scene;

namespace {

Color PixelAt(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value), 255};
}

TEST(FocusRingTest, StandsOutAgainstEveryButtonStyleAndTheBackground) {
  struct Case {
    ButtonStyle style;
    const char* what;
  };
  const Case cases[] = {{ButtonStyle::Primary, "primary"},
                        {ButtonStyle::Danger, "danger"},
                        {ButtonStyle::Secondary, "secondary"},
                        {ButtonStyle::Tile, "tile"}};
  constexpr CanvasRect kRect{100, 100, 160, 48};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    GameObject* panel = MakePanel(engine, "panel", palette::kCanvas);
    int presses = 0;
    Button* button = MakeButton(engine, panel, "focused", kRect, &presses);
    button->style = c.style;
    InputState input;
    input.focused = ObjectHandle(&button->GetGameObject());
    input.focusVisible = true;

    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_NE(software, nullptr);
    {
      Renderer renderer(software.get(), FontLibrary::Shared());
      renderer.Draw(engine, nullptr, &input, 0);
      SDL_RenderFlush(software.get());
    }
    // Along the middle of the left edge: the body, the gap just outside, the ring beyond it,
    // and the background.
    const int y = static_cast<int>(kRect.y + kRect.height / 2);
    const int x = static_cast<int>(kRect.x);
    const Color body = PixelAt(surface.get(), x + 4, y);
    const Color gap = PixelAt(surface.get(), x - 1, y);
    const Color ring = PixelAt(surface.get(), x - 4, y);
    const Color background = PixelAt(surface.get(), x - 12, y);
    EXPECT_GE(Contrast(ring, background), 3.0);
    EXPECT_GE(Contrast(ring, gap), 3.0);
    EXPECT_GE(std::max(Contrast(gap, body), Contrast(ring, body)), 3.0);
    // Unfocused, the same pixels are the background: the ring is what tells the focus.
    EXPECT_GE(Contrast(ring, palette::kCanvas), 3.0);
  }
}

}  // namespace
