// TextMetrics: how wide a run of text is and how far apart its lines are, at a pixel size.
// The text layout asks through it, so breaking lines needs no font in tests.
#pragma once

#include <string_view>

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // The width in pixels of `text` (UTF-8) drawn on one line at `pixelSize`.
  virtual int Width(std::string_view text, int pixelSize) = 0;
  // The distance in pixels from one line's top to the next one's at `pixelSize`.
  virtual int LineHeight(int pixelSize) = 0;
};
