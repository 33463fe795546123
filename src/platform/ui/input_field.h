// InputField: a text entry whose current text the app reads. Enter in the window presses
// the confirm button of its panel, when the layout names one. It keeps a caret and a
// selection (byte offsets, always at the start of a character): the input logic selects the
// whole text when the field takes the focus, so what is typed then replaces it, while the text
// itself stays as it was left.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"

enum class InputKind { Text, Number };

// Where a key moves the caret: a character back or on, or to the text's start or end.
enum class CaretMove { Back, On, Start, End };

class InputField final : public Component {
 public:
  // The most a user can type into a field, in bytes: room for any amount and a long name, and
  // a bound on what parsing, drawing and storing a typed line are given.
  static constexpr std::size_t kMaxTypedBytes = 256;

  const std::string& Text() const { return text_; }
  // Sets the text as the app's own (kept whole); the caret goes to its end.
  void SetText(std::string text);
  // Sets the text as a user typed it, in the window or in a play script: cut to
  // kMaxTypedBytes, never inside a character. What the app sets itself is kept whole.
  void SetTypedText(std::string text);

  // The caret, and the other end of the selection (the same place when nothing is selected).
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  void SelectAll();

  // Typing: `typed` takes the selection's place (or goes in at the caret), as much of it as
  // keeps the text within kMaxTypedBytes, in whole characters; the caret follows it.
  void TypeOver(std::string_view typed);
  // Backspace and Delete: the selection goes, or else the character before or after the caret.
  void EraseBack();
  void EraseOn();
  // Moves the caret; `extend` keeps the anchor where it is, so the selection grows or shrinks.
  void MoveCaret(CaretMove move, bool extend);

  std::string placeholder;
  InputKind kind = InputKind::Text;
  // Escape empties the field while it holds text (a search), instead of going back.
  bool escapeClears = false;
  Ref<Button> confirm{"confirm"};

 private:
  void EraseSelection();
  // Puts the caret and the anchor at these places, telling the picture when they move.
  void Place(std::size_t caret, std::size_t anchor);

  std::string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
};
