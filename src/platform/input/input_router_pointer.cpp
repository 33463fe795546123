// The pointer: a press and release on the same button presses it, a press on a field focuses
// it, a drag or the wheel scrolls the list under the pointer; under a full-screen ad only its
// close control takes a click. Of several fingers, the first one down is followed.
#include <cmath>

#include "platform/input/ad_overlay.h"
#include "platform/input/hit_tester.h"
#include "platform/input/input_router.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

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
  if (hit.field && state_.focused.Is(hit.object)) {
    // A second press in the field ends the selection, the caret at the text's end.
    hit.field->MoveCaret(CaretMove::End, false);
  } else if (hit.field) {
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
