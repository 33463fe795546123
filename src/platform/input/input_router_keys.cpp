// The keyboard and typed text: Tab moves the focus, Enter and Space press, Escape goes back,
// Delete takes out a focused row, the arrow, page, Home and End keys scroll, and text goes
// into the focused field.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/hit_tester.h"
#include "platform/input/input_router.h"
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

}  // namespace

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

ScrollView* InputRouter::KeyScrollTarget() const {
  if (ScrollView* view = HitTester::ScrollAt(engine_, hoverAt_.x, hoverAt_.y)) {
    return view;
  }
  return HitTester::FirstScroll(engine_);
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

void InputRouter::PressFocused() {
  GameObject* focused = state_.focused.Get();
  if (auto* button = focused ? focused->GetComponent<Button>() : nullptr) {
    button->Press();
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
