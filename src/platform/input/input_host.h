// InputHost: what input asks of the platform that delivers it: the text input method (and
// on-screen keyboard) while a field has the focus, placed near the field, and the clipboard.
// The window implements it with SDL; headless runs have none.
#pragma once

#include <optional>
#include <string>

// Where the focused field lies, in whole window points, so a keyboard can keep clear of it.
struct TextInputArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class InputHost {
 public:
  virtual ~InputHost() = default;
  virtual void StartTextInput(const TextInputArea& area) = 0;
  virtual void StopTextInput() = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
};
