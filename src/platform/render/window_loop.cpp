#include "platform/render/window_loop.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"
#include "platform/render/font_library.h"

WindowLoop::~WindowLoop() {
  input_.reset();
  drawer_.reset();
  renderer_.reset();
  window_.reset();
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool WindowLoop::Open(const Options& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot open a window (no display?): ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), options.minWidth, options.minHeight);
  renderer_.reset(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) {
    *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  vsync_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  drawer_ = std::make_unique<Renderer>(renderer_.get(), FontLibrary::Shared());
  drawer_->SetAdWords(options.adWords);
  // Text input runs only while a field has the focus, so keys are keys everywhere else.
  SDL_StopTextInput();
  return true;
}

PointerMapping WindowLoop::CurrentMapping() const {
  int windowWidth = 0;
  int windowHeight = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_.get(), &pixelWidth, &pixelHeight);
  PointerMapping mapping;
  mapping.windowWidth = static_cast<float>(std::max(1, windowWidth));
  mapping.windowHeight = static_cast<float>(std::max(1, windowHeight));
  mapping.pixelsPerPoint = static_cast<float>(std::max(1, pixelWidth)) / mapping.windowWidth;
  mapping.transform = CanvasTransform(pixelWidth, pixelHeight);
  return mapping;
}

SDL_Point WindowLoop::CanvasToWindow(float x, float y) const {
  const PointerMapping mapping = CurrentMapping();
  return {static_cast<int>(std::lround(mapping.ToWindowX(x))),
          static_cast<int>(std::lround(mapping.ToWindowY(y)))};
}

void WindowLoop::TakeInput(Engine& engine) {
  const PointerMapping mapping = CurrentMapping();
  input_->SetMapping(mapping);
  input_->BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Whatever came (a key, a move, the window shown again or resized) is answered with a
    // frame that is drawn.
    engine.Changes().Note();
    if (event.type == SDL_QUIT) {
      engine.RequestQuit();
    } else if (std::optional<InputEvent> input = SdlInput::Translate(event, mapping)) {
      input_->Handle(*input);
    }
  }
}

void WindowLoop::Run(Engine& engine, AdsService* ads) {
  input_ = std::make_unique<InputRouter>(engine, ads, &sdlInput_);
  engine.SetBeginFrameHook([this, &engine, ads] {
    if (ads) {
      ads->BeginFrame();
    }
    TakeInput(engine);
  });
  RedrawCheck redraw;
  engine.SetDrawHook([this, &engine, ads, &redraw] {
    const RedrawCheck::Picture picture = PictureNow(engine, ads);
    if (redraw.NeedsDraw(picture)) {
      drawer_->Draw(engine, ads, &input_->State(), engine.Time());
      SDL_RenderPresent(renderer_.get());
      redraw.Drawn(picture);
    }
  });
  // A result handed over by another thread (an ad loaded) wakes a resting loop.
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1)) {
    engine.MainThread().SetWake([wakeEvent] {
      SDL_Event wake{};
      wake.type = wakeEvent;
      SDL_PushEvent(&wake);
    });
  }

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!engine.HasQuit()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double deltaTime = std::min(kLongestFrame, (start - last) / frequency);
    last = start;
    engine.RunFrame(deltaTime);
    if (engine.HasQuit()) {
      break;
    }
    if (engine.AtRest()) {
      // Nothing moves and nothing is due: sleep until an event or the next due time, and
      // give that time to the clock alone, so no tick or frame is run for it.
      const double now = engine.Time();
      const double due =
          std::min(engine.NextDue(), RedrawCheck::NextChange(PictureNow(engine, ads), now));
      const Uint64 before = SDL_GetPerformanceCounter();
      WaitForEvent(due - now);
      const Uint64 after = SDL_GetPerformanceCounter();
      engine.PassRest((after - before) / frequency);
      last += after - before;
      continue;
    }
    // Without a vsync that holds the frame (or with the window out of sight), keep to
    // about 60 frames a second instead of spinning.
    const double spent = (SDL_GetPerformanceCounter() - start) / frequency;
    const bool hidden =
        (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if ((!vsync_ || hidden || spent < 0.004) && spent < 1.0 / 60) {
      SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
  }
  engine.MainThread().SetWake(nullptr);
  engine.SetBeginFrameHook(nullptr);
  engine.SetDrawHook(nullptr);
}

RedrawCheck::Picture WindowLoop::PictureNow(const Engine& engine, const AdsService* ads) const {
  return RedrawCheck::Of(engine, input_->State(), ads && ads->CoversScreen(), engine.Time());
}

void WindowLoop::WaitForEvent(double seconds) {
  // The event stays queued for the next frame's input. A wait too long to count in
  // milliseconds is a wait for the event alone.
  if (!(seconds < kLongestWait)) {
    SDL_WaitEvent(nullptr);
  } else {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000)));
  }
}
