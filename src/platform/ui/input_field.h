// InputField: a text entry whose current text the app reads. Enter in the window presses
// the confirm button of its panel, when the layout names one.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"

enum class InputKind { Text, Number };

class InputField : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  std::string placeholder;
  InputKind kind = InputKind::Text;
  Ref<Button> confirm{"confirm"};

 private:
  std::string text_;
};
