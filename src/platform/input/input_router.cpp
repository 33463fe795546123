#include "platform/input/input_router.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"
#include "platform/input/ad_overlay.h"
#include "platform/input/hit_tester.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A number field takes what a typed number can hold in any locale.
bool AcceptedInNumber(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+';
}

InputField* FieldOf(const ObjectHandle& handle) {
  GameObject* object = handle.Get();
  return object ? object->GetComponent<InputField>() : nullptr;
}

}  // namespace

bool InputRouter::AdCovers() const {
  return ads_ && ads_->CoversScreen();
}

void InputRouter::CloseAdIfCloseable() {
  if (ads_->ShownAdCloseable()) {
    engine_.Invoke("close the ad", [this] { ads_->CloseShownAd(); });
  }
}

InputField* InputRouter::FocusedField() const {
  return FieldOf(state_.focused);
}

void InputRouter::BeginFrame() {
  GameObject* focused = state_.focused.Get();
  if (!focused || !focused->IsShown() || AdCovers()) {
    if (focused && focused->GetComponent<InputField>() && host_) {
      host_->StopTextInput();
    }
    state_.focused.Reset();
  }
  GameObject* pressed = state_.pressed.Get();
  if (!pressed || !pressed->IsShown() || AdCovers()) {
    state_.pressed.Reset();
  }
  if (!AdCovers()) {
    state_.adClosePressed = false;
    FocusOpenedPanels();
  }
}

void InputRouter::FocusOpenedPanels() {
  std::vector<ObjectHandle> open;
  for (GameObject* panel : HitTester::PanelsFocusingFirstField(engine_)) {
    const bool wasOpen = std::any_of(openPanels_.begin(), openPanels_.end(),
                                     [panel](const ObjectHandle& seen) { return seen.Is(panel); });
    if (!wasOpen) {
      if (GameObject* field = HitTester::FirstField(engine_, *panel)) {
        Focus(field, false);
      }
    }
    open.emplace_back(panel);
  }
  openPanels_ = std::move(open);
}

void InputRouter::Handle(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      if (FollowsPointer(event)) {
        const CanvasPoint point = mapping_.FromWindow(event.x, event.y);
        event.kind == Kind::PointerDown ? PointerDown(point)
        : event.kind == Kind::PointerUp ? PointerUp(point)
                                        : PointerMove(point);
      }
      break;
    case Kind::Wheel:
      Wheel(mapping_.FromWindow(event.x, event.y), event.wheelY);
      break;
    case Kind::Key:
      Key(event);
      break;
    case Kind::Text:
      TypeText(event.text);
      break;
  }
}

bool InputRouter::FollowsPointer(const InputEvent& event) {
  if (!event.touch) {
    return true;
  }
  switch (event.kind) {
    case InputEvent::Kind::PointerDown:
      if (fingerActive_) {
        return false;
      }
      fingerActive_ = true;
      finger_ = event.finger;
      return true;
    case InputEvent::Kind::PointerUp:
      if (!fingerActive_ || event.finger != finger_) {
        return false;
      }
      fingerActive_ = false;
      return true;
    default:
      return fingerActive_ && event.finger == finger_;
  }
}

void InputRouter::PointerDown(CanvasPoint point) {
  pointerDown_ = true;
  dragging_ = false;
  downAt_ = lastAt_ = hoverAt_ = point;
  state_.pressed.Reset();
  dragView_.Reset();
  if (AdCovers()) {
    state_.adClosePressed = AdOverlay::HitsClose(point.x, point.y);
    return;
  }
  const Hit hit = HitTester::At(engine_, point.x, point.y);
  if (ScrollView* view = HitTester::ScrollAt(engine_, point.x, point.y)) {
    dragView_ = ObjectHandle(&view->GetGameObject());
  }
  if (hit.field) {
    Focus(hit.object, false);
  } else if (hit.button && hit.button->interactable) {
    state_.pressed = ObjectHandle(hit.object);
    Focus(hit.object, false);
  } else {
    Focus(nullptr, false);
  }
}

void InputRouter::PointerMove(CanvasPoint point) {
  hoverAt_ = point;
  if (!pointerDown_ || AdCovers()) {
    return;
  }
  GameObject* container = dragView_.Get();
  if (container && !dragging_ && std::abs(point.y - downAt_.y) >= kDragThreshold) {
    dragging_ = true;
    state_.pressed.Reset();
    lastAt_.y = downAt_.y;
  }
  if (container && dragging_) {
    ScrollBy(container->GetComponent<ScrollView>(), point.y - lastAt_.y);
  }
  lastAt_ = point;
}

void InputRouter::PointerUp(CanvasPoint point) {
  pointerDown_ = false;
  hoverAt_ = point;
  if (AdCovers()) {
    const bool close = state_.adClosePressed && AdOverlay::HitsClose(point.x, point.y);
    state_.adClosePressed = false;
    if (close) {
      CloseAdIfCloseable();
    }
    return;
  }
  GameObject* pressed = state_.pressed.Get();
  state_.pressed.Reset();
  dragging_ = false;
  if (!pressed) {
    return;
  }
  const Hit hit = HitTester::At(engine_, point.x, point.y);
  if (hit.object == pressed && hit.button) {
    hit.button->Press();
  }
}

void InputRouter::Wheel(CanvasPoint point, float notches) {
  if (AdCovers()) {
    return;
  }
  ScrollBy(HitTester::ScrollAt(engine_, point.x, point.y), notches * kWheelStep);
}

void InputRouter::ScrollBy(ScrollView* view, float dy) {
  if (!view || dy == 0) {
    return;
  }
  view->ScrollBy(dy);
}

ScrollView* InputRouter::KeyScrollTarget() const {
  if (ScrollView* view = HitTester::ScrollAt(engine_, hoverAt_.x, hoverAt_.y)) {
    return view;
  }
  return HitTester::FirstScroll(engine_);
}

void InputRouter::Key(const InputEvent& event) {
  if (AdCovers()) {
    if (event.key == InputKey::Escape || event.key == InputKey::Enter) {
      CloseAdIfCloseable();
    }
    return;
  }
  InputField* field = FocusedField();
  switch (event.key) {
    case InputKey::Tab:
      MoveFocus(event.shift ? -1 : 1);
      break;
    case InputKey::Enter:
      if (!field) {
        PressFocused();
      } else if (Button* confirm = field->confirm.Get()) {
        confirm->Press();
      }
      break;
    case InputKey::Space:
      if (!field) {
        PressFocused();
      }
      break;
    case InputKey::Backspace:
      Backspace();
      break;
    case InputKey::Escape:
      Escape(field);
      break;
    case InputKey::Delete:
      if (!field) {
        Delete();
      }
      break;
    case InputKey::Paste:
      Paste();
      break;
    default:
      ScrollKey(event.key, field);
      break;
  }
}

void InputRouter::ScrollKey(InputKey key, const InputField* field) {
  const bool ends = key == InputKey::Home || key == InputKey::End;
  if (ends && field) {
    return;  // Home and End belong to the text being typed
  }
  ScrollView* view = KeyScrollTarget();
  if (!view) {
    return;
  }
  float dy = 0;
  if (key == InputKey::Up || key == InputKey::Down) {
    dy = key == InputKey::Up ? kKeyStep : -kKeyStep;
  } else if (key == InputKey::PageUp || key == InputKey::PageDown) {
    const GameObject* viewport = view->GetGameObject().Parent();
    const float page = std::max(kKeyStep, (viewport ? viewport->Size().height : 0) - kKeyStep);
    dy = key == InputKey::PageUp ? page : -page;
  } else if (ends) {
    const float far = std::numeric_limits<float>::max() / 4;
    dy = key == InputKey::Home ? far : -far;
  }
  ScrollBy(view, dy);
}

void InputRouter::Escape(const InputField* field) {
  if (Button* back = HitTester::BackButton(engine_)) {
    back->Press();
  } else if (field) {
    Focus(nullptr, false);
  }
}

void InputRouter::Delete() {
  GameObject* focused = state_.focused.Get();
  auto* button = focused ? focused->GetComponent<Button>() : nullptr;
  if (!button || !button->removesItem) {
    return;
  }
  const std::vector<GameObject*> order = HitTester::Focusables(engine_);
  const auto at = std::find(order.begin(), order.end(), focused);
  button->Press();
  // The row goes at the end of the frame; the control after it (or else before it) stays.
  GameObject* next = nullptr;
  if (at != order.end() && at + 1 != order.end()) {
    next = *(at + 1);
  } else if (at != order.end() && at != order.begin()) {
    next = *(at - 1);
  }
  if (next && !next->IsDestroyPending()) {
    Focus(next, true);
  }
}

void InputRouter::Paste() {
  if (!FocusedField() || !host_) {
    return;
  }
  if (std::optional<std::string> text = host_->ClipboardText()) {
    TypeText(*text);
  }
}

void InputRouter::PressFocused() {
  GameObject* focused = state_.focused.Get();
  if (auto* button = focused ? focused->GetComponent<Button>() : nullptr) {
    button->Press();
  }
}

void InputRouter::TypeText(const std::string& text) {
  InputField* field = FocusedField();
  if (!field) {
    return;
  }
  std::string typed = field->Text();
  for (char c : text) {
    if (field->kind == InputKind::Number && !AcceptedInNumber(c)) {
      continue;
    }
    typed.push_back(c);
  }
  field->SetTypedText(std::move(typed));
}

void InputRouter::Backspace() {
  InputField* field = FocusedField();
  if (!field || field->Text().empty()) {
    return;
  }
  std::string text = field->Text();
  while (!text.empty() && IsContinuationByte(text.back())) {
    text.pop_back();
  }
  if (!text.empty()) {
    text.pop_back();
  }
  field->SetText(std::move(text));
}

TextInputArea InputRouter::AreaOf(const GameObject& object) const {
  const float scale = mapping_.transform.Scale();
  return {static_cast<int>(mapping_.ToWindowX(object.Position().x)),
          static_cast<int>(mapping_.ToWindowY(object.Position().y)),
          static_cast<int>(object.Size().width * scale / mapping_.pixelsPerPoint),
          static_cast<int>(object.Size().height * scale / mapping_.pixelsPerPoint)};
}

void InputRouter::Focus(GameObject* object, bool fromKeyboard) {
  const bool wasField = FocusedField() != nullptr;
  state_.focused = ObjectHandle(object);
  state_.focusVisible = fromKeyboard && object;
  const bool isField = object && object->GetComponent<InputField>();
  if (!host_) {
    return;
  }
  if (isField) {
    host_->StartTextInput(AreaOf(*object));
  } else if (wasField) {
    host_->StopTextInput();
  }
}

void InputRouter::MoveFocus(int step) {
  const std::vector<GameObject*> order = HitTester::Focusables(engine_);
  if (order.empty()) {
    return;
  }
  const auto current = std::find(order.begin(), order.end(), state_.focused.Get());
  std::size_t next = 0;
  if (current == order.end()) {
    next = step > 0 ? 0 : order.size() - 1;
  } else {
    const auto index = static_cast<std::ptrdiff_t>(current - order.begin());
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    next = static_cast<std::size_t>(((index + step) % size + size) % size);
  }
  Focus(order[next], true);
}
