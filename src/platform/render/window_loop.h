// WindowLoop: the app's window. It opens a resizable, high-density-aware SDL window with a
// vsynced renderer, then drives the engine with real time: input is taken in the engine's
// begin-frame hook, the frame is drawn in its draw hook when its picture changed, and closing
// the window is an orderly quit. While the engine is at rest the loop sleeps until the next
// event or due time instead of running frames. The loop ends when the engine has quit.
#pragma once

#include <memory>
#include <string>

#include "platform/input/input_router.h"
#include "platform/input/redraw_check.h"
#include "platform/render/ad_words.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_input.h"

class Engine;
class AdsService;

class WindowLoop {
 public:
  static constexpr double kLongestFrame = 0.25;  // seconds; a stall is not replayed in full
  // Seconds; a resting loop that waits longer waits for an event alone.
  static constexpr double kLongestWait = 24 * 3600.0;

  struct Options {
    std::string title = "Protein Diary";
    int width = 360;
    int height = 640;
    // The window is never made smaller than this (window points).
    int minWidth = 180;
    int minHeight = 320;
    AdWords adWords;
  };

  WindowLoop() = default;
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // False with `error` set when no window can be opened (no display, no renderer).
  bool Open(const Options& options, std::string* error);
  void Run(Engine& engine, AdsService* ads);

  // Where a canvas point lies in the window, in window points.
  SDL_Point CanvasToWindow(float x, float y) const;
  Uint32 WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

 private:
  PointerMapping CurrentMapping() const;
  void TakeInput(Engine& engine);
  RedrawCheck::Picture PictureNow(const Engine& engine, const AdsService* ads) const;
  static void WaitForEvent(double seconds);

  bool videoStarted_ = false;
  bool vsync_ = false;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<Renderer> drawer_;
  SdlInput sdlInput_;
  std::unique_ptr<InputRouter> input_;
};
