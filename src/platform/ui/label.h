// Label: a text display whose text the app sets. The look (size, colour, alignment) is a
// setting of the layout; the renderer wraps long texts at spaces and hyphens inside the
// object's rectangle.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/color.h"

enum class TextAlign : std::uint8_t { Left, Center, Right };

class Label : public Component {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string&& text) {
    if (text != text_) {
      text_ = std::move(text);
      ++revision_;
      NoteChange();
    }
  }
  // Copies into the text's own room where it fits, so setting line after line allocates little.
  void SetText(const std::string& text) {
    if (text != text_) {
      text_ = text;
      ++revision_;
      NoteChange();
    }
  }
  // Changes whenever the text does, so a renderer can cache what it drew.
  unsigned Revision() const { return revision_; }

  // Packed so that a label, one per diary line, takes no more room than its fields need.
  float fontSize = 16;
  // A text that does not fit its box is drawn smaller, down to this size, before a word is
  // broken or the text is cut with an ellipsis; 0 keeps the size.
  float minFontSize = 0;
  Color color{0x1F, 0x29, 0x37, 0xFF};
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool wrap = true;

 private:
  unsigned revision_ = 0;
  std::string text_;
};
