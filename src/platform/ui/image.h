// Image: a coloured shape with a fill amount, the fraction 0..1 of it that is drawn. A ring
// fills clockwise from the top, like a progress ring.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/component.h"
#include "platform/ui/color.h"

enum class ImageShape { Rectangle, RoundedRectangle, Circle, Ring };

class Image final : public Component {
 public:
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) {
    const float fill = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (fill != fillAmount_) {
      fillAmount_ = fill;
      NoteChange();
    }
  }

  ImageShape shape = ImageShape::Rectangle;
  Color color{0x25, 0x63, 0xEB, 0xFF};
  float ringThickness = 14;

 private:
  float fillAmount_ = 1;
};
