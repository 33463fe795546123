// TextStyle: how one text is rendered into a texture, in output pixels. A wrap width of zero
// draws one line that, when wider than maxWidth, is drawn smaller down to minPixelSize (when
// set) and then cut with an ellipsis.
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
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};
