// InputField: a text entry whose current text the app reads. Enter in the window presses
// the confirm button of its panel, when the layout names one.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"

enum class InputKind { Text, Number };

class InputField final : public Component {
 public:
  // The most a user can type into a field, in bytes: room for any amount and a long name, and
  // a bound on what parsing, drawing and storing a typed line are given.
  static constexpr std::size_t kMaxTypedBytes = 256;

  const std::string& Text() const { return text_; }
  void SetText(std::string text) {
    if (text != text_) {
      text_ = std::move(text);
      NoteChange();
    }
  }
  // Sets the text as a user typed it, in the window or in a play script: cut to
  // kMaxTypedBytes, never inside a character. What the app sets itself is kept whole.
  void SetTypedText(std::string text);

  std::string placeholder;
  InputKind kind = InputKind::Text;
  Ref<Button> confirm{"confirm"};

 private:
  std::string text_;
};
