// InputRouter turns input events into what the user meant on the canvas: a click (press and
// release on the same shown, interactable button) presses it; a press on an input field
// focuses it and starts text input; dragging, the wheel and the arrow and page keys scroll the
// list under the pointer, kept within its content. Tab and Shift+Tab move the focus over the
// shown buttons and fields in reading order, Enter and Space press the focused button, Enter in
// a field presses its confirm button, Escape presses the shown button that goes back. A field
// that takes the focus has its whole text selected, so typing replaces it. While a full-screen ad
// covers the screen, only its close controls work. The window, the play runner and the input fuzzer
// all deliver their events here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_host.h"
#include "platform/input/input_state.h"
#include "platform/input/pointer_mapping.h"
#include "platform/ui/input_field.h"

class Engine;
class AdsService;
class GameObject;
class ScrollView;

class InputRouter {
 public:
  static constexpr float kDragThreshold = 8;  // canvas units before a press becomes a drag
  static constexpr float kWheelStep = 48;
  static constexpr float kKeyStep = 48;
  static constexpr std::size_t kMaxFieldBytes = InputField::kMaxTypedBytes;

  // `ads` and `host` may be null: no ads, or no text input method and clipboard.
  InputRouter(Engine& engine, AdsService* ads, InputHost* host = nullptr)
      : engine_(engine), ads_(ads), host_(host) {}

  void SetMapping(const PointerMapping& mapping) { mapping_ = mapping; }
  const PointerMapping& Mapping() const { return mapping_; }
  // Forgets a focus or a press whose object went away or out of sight; call once a frame.
  void BeginFrame();
  void Handle(const InputEvent& event);
  const InputState& State() const { return state_; }

 private:
  bool AdCovers() const;
  void CloseAdIfCloseable();
  // A panel that opened since the last frame and focuses its first field gets that focus.
  void FocusOpenedPanels();
  void Focus(GameObject* object, bool fromKeyboard);
  void MoveFocus(int step);
  InputField* FocusedField() const;
  TextInputArea AreaOf(const GameObject& object) const;

  // The pointer (input_router_pointer.cpp). Whether a pointer event comes from the pointer
  // being followed: the mouse, or the first finger down until it lifts.
  bool FollowsPointer(const InputEvent& event);
  void PointerDown(CanvasPoint point);
  void PointerMove(CanvasPoint point);
  void PointerUp(CanvasPoint point);
  void Wheel(CanvasPoint point, float notches);
  void ScrollBy(ScrollView* view, float dy);

  // The keyboard and typed text (input_router_keys.cpp).
  void Key(const InputEvent& event);
  void ScrollKey(InputKey key, const InputField* field);
  ScrollView* KeyScrollTarget() const;
  void Escape(const InputField* field);
  // Delete on a focused remove button takes its row out; the focus moves on to the next
  // control, where the keyboard goes on.
  void Delete();
  void PressFocused();
  void Paste();
  void TypeText(const std::string& text);
  // Moves the caret of the focused field for the key, when the key moves it.
  bool MoveCaret(InputField& field, const InputEvent& event);

  Engine& engine_;
  AdsService* ads_;
  InputHost* host_;
  PointerMapping mapping_;
  InputState state_;
  bool pointerDown_ = false;
  bool dragging_ = false;
  CanvasPoint downAt_;
  CanvasPoint lastAt_;
  CanvasPoint hoverAt_{-1, -1};
  ObjectHandle dragView_;
  std::vector<ObjectHandle> openPanels_;
  bool fingerActive_ = false;
  std::int64_t finger_ = 0;
};
