/*
 * Renders one frame through a temporary software renderer into a surface in memory, then saves
 * that surface. Each step that can fail writes its own message through `error`, which must not be
 * null.
 */
#include "platform/render/screenshot.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/render/font_library.h"
#include "platform/render/renderer.h"

bool SaveScreenshot(Engine& engine, AdsService* ads, const std::filesystem::path& png,
                    std::string* error, int scale, const AdWords& adWords,
                    const InputState* input) {
  // A scale out of range is clamped, not refused: 0 gives 360 x 640, and 20 gives 2880 x 5120.
  scale = std::clamp(scale, 1, 8);
  const int width = static_cast<int>(CanvasTransform::kWidth) * scale;
  const int height = static_cast<int>(CanvasTransform::kHeight) * scale;
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    *error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return false;
  }
  // Declared after the surface, so it is destroyed before the pixels it draws into.
  RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
  if (!software) {
    *error = std::string("cannot start the software renderer: ") + SDL_GetError();
    return false;
  }
  {
    Renderer renderer(software.get(), FontLibrary::Shared());
    renderer.SetAdWords(adWords);
    renderer.Draw(engine, ads, input, 0);
    // SDL may still hold queued drawing; it must reach the surface before the PNG is written.
    SDL_RenderFlush(software.get());
  }
  if (IMG_SavePNG(surface.get(), png.c_str()) != 0) {
    *error = "cannot write " + png.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}
