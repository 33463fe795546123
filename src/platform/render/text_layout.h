// TextLayout: breaks a text into the lines drawn inside a box. Lines break at spaces and
// after hyphens only, and at a line break ('\n'). A text that does not fit is tried on one
// line up to an eighth smaller, then broken into lines a pixel smaller at a time, down to the
// box's smallest size, before any word is broken; only at
// the smallest size is a word too long for a line broken, and a text longer than the lines
// the box holds ends in an ellipsis. The work is bounded by what the box can show: only a
// start of the text that the box could ever hold is looked at, so a stored line of a
// megabyte costs what a few lines cost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_metrics.h"

struct TextBox {
  int width = 0;         // in pixels; 0 means no limit
  int height = 0;        // in pixels; 0 means up to TextLayout::kMaxLines lines
  int pixelSize = 16;    // the size to draw at when the text fits
  int minPixelSize = 0;  // the smallest size to try before a word is broken; 0 keeps the size
  bool wrap = true;      // false: one line
};

struct TextLines {
  int pixelSize = 0;
  std::vector<std::string> lines;
  bool shortened = false;  // a word was broken or the text was cut with an ellipsis
};

class TextLayout {
 public:
  // The most lines any box shows.
  static constexpr int kMaxLines = 8;

  // The start of a text that a box can ever show, and whether the text goes on past it.
  struct Reach {
    std::string_view shown;
    bool goesOn = false;
  };

  // The start of `text` that a box `width` pixels wide (0: no limit) can show on its lines.
  static Reach StartWithin(std::string_view text, int width);
  // The end of `text` that one line `width` pixels wide can show, for a field showing its end.
  static std::string_view EndWithin(std::string_view text, int width);

  static TextLines LayOut(std::string_view text, const TextBox& box, TextMetrics& metrics) {
    return LayOut(StartWithin(text, box.width), box, metrics);
  }
  static TextLines LayOut(Reach reach, const TextBox& box, TextMetrics& metrics);
};
