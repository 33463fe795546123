/*
 * Keeps the focus in step with what is shown and hands each event to the handler for its kind.
 * BeginFrame drops stale state before it looks for newly opened panels, so the focus a panel gives
 * is not wiped in the same pass. Focus sets the new focus and tells the host when text input
 * starts or stops. Focus and press are kept as handles, looked up again at each use and checked
 * for null.
 */
#include "platform/input/input_router.h"

#include <algorithm>
#include <vector>

#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"
#include "platform/input/hit_tester.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel.h"

namespace {

InputField* FieldOf(const ObjectHandle& handle) {
  GameObject* object = handle.Get();
  return object ? object->GetComponent<InputField>() : nullptr;
}

}  // namespace

bool InputRouter::AdCovers() const {
  return ads_ && ads_->CoversScreen();
}

// Call only after AdCovers() has returned true, because ads_ may be null and is not checked here.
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
  // While an ad covers the screen its close press is kept, since press and release may fall in
  // different frames. Panels that open beneath it wait, and get their focus once it is gone.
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
      Panel* own = panel->GetComponent<Panel>();
      GameObject* named = own ? own->focusOnOpen.Get() : nullptr;
      if (own) {
        // The named field serves one opening only, so it is cleared even when it turns out hidden
        // or is no input field.
        own->focusOnOpen = nullptr;
      }
      if (named && named->IsShown() && named->GetComponent<InputField>()) {
        Focus(named, false);
      } else if (GameObject* field = HitTester::FirstField(engine_, *panel)) {
        Focus(field, false);
      }
    }
    open.emplace_back(panel);
  }
  // Replacing the whole list forgets panels that closed, so one that opens again counts as new.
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

TextInputArea InputRouter::AreaOf(const GameObject& object) const {
  // Scale turns canvas units into pixels, and the division turns those into window points: a width
  // of 100 at scale 3 with 2 pixels per point gives 150.
  const float scale = mapping_.transform.Scale();
  return {static_cast<int>(mapping_.ToWindowX(object.Position().x)),
          static_cast<int>(mapping_.ToWindowY(object.Position().y)),
          static_cast<int>(object.Size().width * scale / mapping_.pixelsPerPoint),
          static_cast<int>(object.Size().height * scale / mapping_.pixelsPerPoint)};
}

void InputRouter::Focus(GameObject* object, bool fromKeyboard) {
  // Must be read before state_.focused changes, as FocusedField looks there.
  const bool wasField = FocusedField() != nullptr;
  state_.focused = ObjectHandle(object);
  state_.focusVisible = fromKeyboard && object;
  InputField* field = object ? object->GetComponent<InputField>() : nullptr;
  const bool isField = field != nullptr;
  if (field) {
    field->SelectAll();
  }
  if (!host_) {
    return;
  }
  // Going from one field to another starts input again with the new area, without a stop between.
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
    // With nothing in the list focused, Tab enters at the first control and Shift+Tab at the last.
    next = step > 0 ? 0 : order.size() - 1;
  } else {
    const auto index = static_cast<std::ptrdiff_t>(current - order.begin());
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    // In C++ the remainder of a negative number is negative, hence the added size: from index 0 of
    // 5, step -1 gives (-1 + 5) % 5 = 4.
    next = static_cast<std::size_t>(((index + step) % size + size) % size);
  }
  Focus(order[next], true);
}
