/*
 * Routes SDL events to the canvas objects they concern. Handle converts mouse and touch positions
 * to canvas points and feeds both into the same PointerDown, PointerMove and PointerUp steps,
 * which share the pressed object, the scroll view being dragged and the last positions. Focus is
 * the one place that gives an object the focus, and it starts or stops SDL text input to match;
 * typed text, Backspace and Enter then act on the focused object. Each pointer, wheel and key path
 * asks AdCovers first, so a covering ad takes the input before the objects beneath it.
 */
#include "platform/render/input_router.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/hit_tester.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"

namespace {

// In UTF-8 every byte after a character's first has the form 10xxxxxx: in C3 A9, A9 matches and C3
// does not.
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
  // True only with a non-null `ads_`, which is why callers use the pointer unchecked after this
  // returns true.
  return ads_ && ads_->CoversScreen();
}

void InputRouter::BeginFrame() {
  GameObject* focused = state_.focused.Get();
  if (!focused || !focused->IsShown() || AdCovers()) {
    if (focused && focused->GetComponent<InputField>()) {
      SDL_StopTextInput();
    }
    state_.focused.Reset();
  }
  GameObject* pressed = state_.pressed.Get();
  if (!pressed || !pressed->IsShown() || AdCovers()) {
    state_.pressed.Reset();
  }
  // A press on one ad's close button must not count for the next ad.
  if (!AdCovers()) {
    state_.adClosePressed = false;
  }
}

void InputRouter::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events under this id; taking them here would handle a
      // tap twice, once more through the finger events.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        const CanvasPoint point = mapping_.FromWindow(static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y));
        event.type == SDL_MOUSEBUTTONDOWN ? PointerDown(point) : PointerUp(point);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        PointerMove(mapping_.FromWindow(static_cast<float>(event.motion.x),
                                        static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_FINGERDOWN:
      // Only the first finger down is followed; others are ignored until it lifts.
      if (!fingerActive_) {
        fingerActive_ = true;
        finger_ = event.tfinger.fingerId;
        PointerDown(mapping_.FromTouch(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerActive_ && event.tfinger.fingerId == finger_) {
        PointerMove(mapping_.FromTouch(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERUP:
      if (fingerActive_ && event.tfinger.fingerId == finger_) {
        fingerActive_ = false;
        PointerUp(mapping_.FromTouch(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_MOUSEWHEEL: {
      float dy = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dy = -dy;
      }
      Wheel(mapping_.FromWindow(static_cast<float>(event.wheel.mouseX),
                                static_cast<float>(event.wheel.mouseY)),
            dy);
      break;
    }
    case SDL_KEYDOWN:
      Key(event.key);
      break;
    case SDL_TEXTINPUT:
      TypeText(event.text.text);
      break;
    default:
      break;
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
  // Remembered even when the press lands on a button, so a list can be dragged by the buttons
  // inside it.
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
  // Only vertical travel counts, measured from where the press began, so sideways movement never
  // starts a drag.
  if (container && !dragging_ && std::abs(point.y - downAt_.y) >= kDragThreshold) {
    dragging_ = true;
    // Dropping the press keeps the release at the end of a drag from clicking the button.
    state_.pressed.Reset();
    // Makes the first scroll cover the whole distance: pressed at 100 and moved to 105, then 110,
    // the list moves by 10, not 5.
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
    // Closing needs both the press and the release on the close control, so the flag is read
    // before it is cleared.
    const bool close = state_.adClosePressed && AdOverlay::HitsClose(point.x, point.y);
    state_.adClosePressed = false;
    if (close && ads_->ShownAdCloseable()) {
      engine_.Invoke("close the ad", [this] { ads_->CloseShownAd(); });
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
  // Sliding off the button before letting go cancels the click.
  if (hit.object == pressed && hit.button) {
    hit.button->Press();
  }
}

void InputRouter::Wheel(CanvasPoint point, float dy) {
  if (AdCovers()) {
    return;
  }
  ScrollBy(HitTester::ScrollAt(engine_, point.x, point.y), dy * kWheelStep);
}

void InputRouter::ScrollBy(ScrollView* view, float dy) {
  if (!view || dy == 0) {
    return;
  }
  view->ScrollBy(dy);
  // Callers may pass any distance, as Home and End do, and rely on this to stop at the content's
  // edge.
  view->ClampToContent();
}

ScrollView* InputRouter::KeyScrollTarget() const {
  if (ScrollView* view = HitTester::ScrollAt(engine_, hoverAt_.x, hoverAt_.y)) {
    return view;
  }
  // Lets the keys scroll even when the pointer is not over a list.
  return HitTester::FirstScroll(engine_);
}

void InputRouter::Key(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  if (AdCovers()) {
    if ((code == SDLK_ESCAPE || code == SDLK_RETURN || code == SDLK_KP_ENTER) &&
        ads_->ShownAdCloseable()) {
      engine_.Invoke("close the ad", [this] { ads_->CloseShownAd(); });
    }
    return;
  }
  InputField* field = FieldOf(state_.focused);
  switch (code) {
    case SDLK_TAB:
      MoveFocus((key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (field) {
        if (Button* confirm = field->confirm.Get()) {
          confirm->Press();
        }
      } else {
        PressFocused();
      }
      break;
    case SDLK_SPACE:
      // In a field the space arrives as a text event instead, so the key itself does nothing
      // there.
      if (!field) {
        PressFocused();
      }
      break;
    case SDLK_BACKSPACE:
      Backspace();
      break;
    case SDLK_ESCAPE:
      // Back comes first: a focused field loses its focus on Escape only when there is no Back
      // button to press.
      if (Button* back = HitTester::BackButton(engine_)) {
        back->Press();
      } else if (field) {
        Focus(nullptr, false);
      }
      break;
    case SDLK_v:
      if (field && (key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        // Pasting goes through the same filter and length limit as typing; SDL's copy must be
        // freed with SDL_free.
        TypeText(text);
        SDL_free(text);
      }
      break;
    case SDLK_UP:
      ScrollBy(KeyScrollTarget(), kKeyStep);
      break;
    case SDLK_DOWN:
      ScrollBy(KeyScrollTarget(), -kKeyStep);
      break;
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
      if (ScrollView* view = KeyScrollTarget()) {
        const GameObject* viewport = view->GetGameObject().Parent();
        // A page keeps 48 units of the old view visible and is never under one key step: a height
        // of 600 scrolls 552, a height of 80 scrolls 48.
        const float page = std::max(kKeyStep, (viewport ? viewport->Size().height : 0) - kKeyStep);
        ScrollBy(view, code == SDLK_PAGEUP ? page : -page);
      }
      break;
    case SDLK_HOME:
    case SDLK_END:
      if (!field) {
        // Larger than any real content, yet far enough below the float maximum to leave room for
        // adding an offset.
        const float far = std::numeric_limits<float>::max() / 4;
        ScrollBy(KeyScrollTarget(), code == SDLK_HOME ? far : -far);
      }
      break;
    default:
      break;
  }
}

void InputRouter::PressFocused() {
  GameObject* focused = state_.focused.Get();
  if (auto* button = focused ? focused->GetComponent<Button>() : nullptr) {
    button->Press();
  }
}

void InputRouter::TypeText(const char* text) {
  InputField* field = FieldOf(state_.focused);
  if (!field || !text) {
    return;
  }
  std::string typed = field->Text();
  for (const char* c = text; *c; ++c) {
    // Tested byte by byte: "1a2" adds "12", and bytes of non-ASCII characters are all refused.
    if (field->kind == InputKind::Number && !AcceptedInNumber(*c)) {
      continue;
    }
    typed.push_back(*c);
  }
  // The limit is in bytes and covers the existing text together with the new.
  if (typed.size() > kMaxFieldBytes) {
    typed.resize(kMaxFieldBytes);
    while (!typed.empty() && IsContinuationByte(typed.back())) {
      typed.pop_back();
    }
    // The last whole character may have been cut after its first byte.
    if (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0x80)) {
      typed.pop_back();
    }
  }
  field->SetText(std::move(typed));
}

void InputRouter::Backspace() {
  InputField* field = FieldOf(state_.focused);
  if (!field || field->Text().empty()) {
    return;
  }
  std::string text = field->Text();
  // Removes a whole character: for 61 C3 A9 the loop drops A9 and the pop below drops C3, leaving
  // 61.
  while (!text.empty() && IsContinuationByte(text.back())) {
    text.pop_back();
  }
  if (!text.empty()) {
    text.pop_back();
  }
  field->SetText(std::move(text));
}

void InputRouter::Focus(GameObject* object, bool fromKeyboard) {
  // Must be read before the focus is replaced, or text input would stay on after leaving a field.
  const bool wasField = FieldOf(state_.focused) != nullptr;
  state_.focused = ObjectHandle(object);
  state_.focusVisible = fromKeyboard && object;
  const bool isField = object && object->GetComponent<InputField>();
  if (isField) {
    // Canvas sizes become output pixels, then window points: a width of 200 at scale 3 with 2
    // pixels per point gives 300.
    const SDL_Rect hint{static_cast<int>(mapping_.ToWindowX(object->Position().x)),
                        static_cast<int>(mapping_.ToWindowY(object->Position().y)),
                        static_cast<int>(object->Size().width * mapping_.transform.Scale() /
                                         mapping_.pixelsPerPoint),
                        static_cast<int>(object->Size().height * mapping_.transform.Scale() /
                                         mapping_.pixelsPerPoint)};
    SDL_SetTextInputRect(&hint);
    SDL_StartTextInput();
  } else if (wasField) {
    SDL_StopTextInput();
  }
}

void InputRouter::MoveFocus(int step) {
  const std::vector<GameObject*> order = HitTester::Focusables(engine_);
  if (order.empty()) {
    return;
  }
  const auto current = std::find(order.begin(), order.end(), state_.focused.Get());
  std::size_t next = 0;
  // With nothing in the list focused, Tab starts at the first entry and Shift+Tab at the last.
  if (current == order.end()) {
    next = step > 0 ? 0 : order.size() - 1;
  } else {
    const auto index = static_cast<std::ptrdiff_t>(current - order.begin());
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    // The added size keeps the remainder from going negative: among 4 entries, stepping back from
    // 0 gives (-1 + 4) % 4 = 3.
    next = static_cast<std::size_t>(((index + step) % size + size) % size);
  }
  Focus(order[next], true);
}
