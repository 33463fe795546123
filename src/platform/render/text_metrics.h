// TextMetrics: how wide a run of text is and how far apart its lines are, at a pixel size.
// The text layout asks through it, so breaking lines needs no font in tests.
#pragma once

#include <cstddef>
#include <string_view>

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // The width in pixels of `text` (UTF-8) drawn on one line at `pixelSize`.
  virtual int Width(std::string_view text, int pixelSize) = 0;
  // The distance in pixels from one line's top to the next one's at `pixelSize`.
  virtual int LineHeight(int pixelSize) = 0;
  // The length in bytes of the longest start of `text`, in whole characters, that is drawn
  // within `width` pixels. A font answers in one pass over `text`; this default measures a
  // few starts of it.
  virtual std::size_t FittingBytes(std::string_view text, int pixelSize, int width) {
    std::size_t low = 0;  // a start known to fit
    std::size_t high = text.size();
    while (low < high) {
      std::size_t middle = low + (high - low + 1) / 2;
      while (middle < text.size() && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) {
        ++middle;
      }
      if (Width(text.substr(0, middle), pixelSize) <= width) {
        low = middle;
      } else {
        high = middle - 1;
        while (high > low && (static_cast<unsigned char>(text[high]) & 0xC0) == 0x80) {
          --high;
        }
      }
    }
    return low;
  }
};
