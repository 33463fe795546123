// An offscreen software renderer at twice the reference canvas, for benchmarks that draw.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

class Offscreen {
 public:
  Offscreen()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl_(SDL_CreateSoftwareRenderer(surface_.get())),
        renderer_(sdl_.get(), FontLibrary::Shared()) {}
  // Drawn the plain way (see Renderer::SetPlainDrawing): the same pixels, for comparison.
  void SetPlain(bool plain) { renderer_.SetPlainDrawing(plain); }
  void Draw(Engine& engine) {
    renderer_.Draw(engine, nullptr, nullptr, 0);
    SDL_RenderFlush(sdl_.get());
  }

 private:
  SurfacePtr surface_;
  RendererPtr sdl_;
  Renderer renderer_;
};
