/*
 * Edits one UTF-8 string through two byte offsets, the caret and the anchor. Erasing without a
 * selection first extends one by a character, so each removal goes through EraseSelection, which
 * leaves both offsets at the place of the cut. TypeOver removes the selection the same way before
 * it inserts. Changes are reported through NoteChange only when the text or an offset differs.
 */
#include "platform/ui/input_field.h"

namespace {

// UTF-8 gives each byte after a character's first the top bits 10, so in 0xC3 0xA9 the first byte
// starts the character and the second continues it.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest start of `text` of at most `bytes` bytes that ends between two characters.
std::string_view WholeCharacters(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) {
    return text;
  }
  // The first byte left out must begin a character, so no character is cut in two.
  while (bytes > 0 && IsContinuationByte(text[bytes])) {
    --bytes;
  }
  return text.substr(0, bytes);
}

}  // namespace

void InputField::SetText(std::string text) {
  // The offsets are compared too: setting the same text again still drops a selection and sends
  // the caret to the end.
  if (text != text_ || caret_ != text.size() || anchor_ != text.size()) {
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
    NoteChange();
  }
}

void InputField::SetTypedText(std::string text) {
  text.resize(WholeCharacters(text, kMaxTypedBytes).size());
  SetText(std::move(text));
}

void InputField::Place(std::size_t caret, std::size_t anchor) {
  if (caret != caret_ || anchor != anchor_) {
    caret_ = caret;
    anchor_ = anchor;
    NoteChange();
  }
}

void InputField::SelectAll() {
  Place(text_.size(), 0);
}

void InputField::EraseSelection() {
  const std::size_t start = SelectionStart();
  if (start != SelectionEnd()) {
    text_.erase(start, SelectionEnd() - start);
    NoteChange();
  }
  Place(start, start);
}

void InputField::TypeOver(std::string_view typed) {
  EraseSelection();
  // Text the app set may already exceed the limit, where the unsigned subtraction would wrap, so
  // room is then 0. With 255 bytes held, room is 1 and a two-byte character is left out whole.
  const std::size_t room = text_.size() < kMaxTypedBytes ? kMaxTypedBytes - text_.size() : 0;
  const std::string_view kept = WholeCharacters(typed, room);
  if (!kept.empty()) {
    text_.insert(caret_, kept);
    NoteChange();
  }
  Place(caret_ + kept.size(), caret_ + kept.size());
}

void InputField::EraseBack() {
  if (!HasSelection()) {
    // At the start of the text this selects nothing, and the erase below then changes nothing.
    MoveCaret(CaretMove::Back, true);
  }
  EraseSelection();
}

void InputField::EraseOn() {
  if (!HasSelection()) {
    MoveCaret(CaretMove::On, true);
  }
  EraseSelection();
}

void InputField::MoveCaret(CaretMove move, bool extend) {
  // A selection shrinks to the end the caret moves toward.
  if (!extend && HasSelection() && (move == CaretMove::Back || move == CaretMove::On)) {
    const std::size_t end = move == CaretMove::Back ? SelectionStart() : SelectionEnd();
    Place(end, end);
    return;
  }
  std::size_t caret = caret_;
  switch (move) {
    case CaretMove::Back:
      if (caret > 0) {
        --caret;
        while (caret > 0 && IsContinuationByte(text_[caret])) {
          --caret;
        }
      }
      break;
    case CaretMove::On:
      if (caret < text_.size()) {
        ++caret;
        while (caret < text_.size() && IsContinuationByte(text_[caret])) {
          ++caret;
        }
      }
      break;
    case CaretMove::Start:
      caret = 0;
      break;
    case CaretMove::End:
      caret = text_.size();
      break;
  }
  Place(caret, extend ? anchor_ : caret);
}
