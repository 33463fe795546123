// LineRecord: what the diary keeps beside one of the day's lines: its protein, and the details
// it was made from. Either may be unknown: a line stored before the proteins were kept has
// neither, one stored before the details were kept only its protein.
#pragma once

#include <optional>

#include "history/line_details.h"

struct LineRecord {
  std::optional<float> protein;
  std::optional<LineDetails> details;

  friend bool operator==(const LineRecord&, const LineRecord&) = default;
};
