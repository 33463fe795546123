// The keyboard and typed text: Tab moves the focus, Enter and Space press, Escape goes back,
// Delete takes out a focused row, the arrow, page, Home and End keys scroll, and text goes
// into the focused field over its selection. In a field, Home, End and the left and right
// arrows move the caret (with Shift they extend the selection, as Shift with the up and down
// arrows does to the text's ends), Ctrl+A selects all, Backspace and Delete erase.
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
      if (field) {
        field->EraseBack();
      }
      break;
    case InputKey::Escape:
      Escape(field);
      break;
    case InputKey::Delete:
      if (field) {
        field->EraseOn();
      } else {
        Delete();
      }
      break;
    case InputKey::Paste:
      Paste();
      break;
    case InputKey::SelectAll:
      if (field) {
        field->SelectAll();
      }
      break;
    default:
      if (!field || !MoveCaret(*field, event)) {
        ScrollKey(event.key, field);
      }
      break;
  }
}

bool InputRouter::MoveCaret(InputField& field, const InputEvent& event) {
  switch (event.key) {
    case InputKey::Left:
      field.MoveCaret(CaretMove::Back, event.shift);
      return true;
    case InputKey::Right:
      field.MoveCaret(CaretMove::On, event.shift);
      return true;
    case InputKey::Home:
      field.MoveCaret(CaretMove::Start, event.shift);
      return true;
    case InputKey::End:
      field.MoveCaret(CaretMove::End, event.shift);
      return true;
    // A field holds one line: with Shift the up and down arrows select to its ends, without
    // they scroll the screen as everywhere else.
    case InputKey::Up:
    case InputKey::Down:
      if (event.shift) {
        field.MoveCaret(event.key == InputKey::Up ? CaretMove::Start : CaretMove::End, true);
      }
      return event.shift;
    default:
      return false;
  }
}

void InputRouter::ScrollKey(InputKey key, const InputField* field) {
  const bool ends = key == InputKey::Home || key == InputKey::End;
  if ((ends && field) || key == InputKey::Left || key == InputKey::Right) {
    return;  // Home and End belong to the text being typed; nothing scrolls sideways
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
  if (InputField* search = HitTester::FieldEscapeClears(engine_)) {
    search->SetText("");
  } else if (Button* back = HitTester::BackButton(engine_)) {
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
  std::string typed;
  for (char c : text) {
    if (field->kind != InputKind::Number || AcceptedInNumber(c)) {
      typed.push_back(c);
    }
  }
  field->TypeOver(typed);
}
