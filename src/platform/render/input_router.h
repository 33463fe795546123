// InputRouter turns SDL input events into what the user meant on the canvas: a click (press
// and release on the same shown, interactable button) presses it; a press on an input field
// focuses it and starts text input; dragging, the wheel and the arrow and page keys scroll the
// list under the pointer, kept within its content. Tab and Shift+Tab move the focus over the
// shown buttons and fields, Enter and Space press the focused button, Enter in a field presses
// its confirm button, Escape presses the shown Back button. While a full-screen ad covers the
// screen, only its close controls work.
#pragma once

#include <SDL.h>

#include "platform/render/input_state.h"
#include "platform/render/pointer_mapping.h"

class Engine;
class AdsService;
class ScrollView;

class InputRouter {
 public:
  static constexpr float kDragThreshold = 8;  // canvas units before a press becomes a drag
  static constexpr float kWheelStep = 48;
  static constexpr float kKeyStep = 48;
  static constexpr std::size_t kMaxFieldBytes = 256;

  InputRouter(Engine& engine, AdsService* ads) : engine_(engine), ads_(ads) {}

  void SetMapping(const PointerMapping& mapping) { mapping_ = mapping; }
  const PointerMapping& Mapping() const { return mapping_; }
  // Forgets a focus or a press whose object went away or out of sight; call once a frame.
  void BeginFrame();
  void Handle(const SDL_Event& event);
  const InputState& State() const { return state_; }

 private:
  bool AdCovers() const;
  void PointerDown(CanvasPoint point);
  void PointerMove(CanvasPoint point);
  void PointerUp(CanvasPoint point);
  void Wheel(CanvasPoint point, float dy);
  void Key(const SDL_KeyboardEvent& key);
  void TypeText(const char* text);
  void Backspace();
  void Focus(GameObject* object, bool fromKeyboard);
  void MoveFocus(int step);
  void ScrollBy(ScrollView* view, float dy);
  ScrollView* KeyScrollTarget() const;
  void PressFocused();

  Engine& engine_;
  AdsService* ads_;
  PointerMapping mapping_;
  InputState state_;
  bool pointerDown_ = false;
  bool dragging_ = false;
  CanvasPoint downAt_;
  CanvasPoint lastAt_;
  CanvasPoint hoverAt_{-1, -1};
  ObjectHandle dragView_;
  bool fingerActive_ = false;
  SDL_FingerID finger_ = 0;
};
