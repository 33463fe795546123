// TextStyle: how one text is rendered into a texture, in output pixels. With a wrap width the
// text breaks into lines (TextLayout) within that width and, when set, maxHeight; a wrap
// width of zero draws one line within maxWidth. A text that does not fit is drawn smaller,
// down to minPixelSize when set, before a word is broken or the end cut with an ellipsis.
#pragma once

#include "platform/ui/color.h"
#include "platform/ui/label.h"

struct TextStyle {
  int pixelSize = 16;
  bool bold = false;
  Color color;
  TextAlign align = TextAlign::Left;
  int wrapWidth = 0;
  int maxWidth = 0;
  int minPixelSize = 0;
  int maxHeight = 0;  // 0: up to TextLayout::kMaxLines lines
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};
