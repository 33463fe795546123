// ArchivedLine: one line of a past day, exactly as the diary stored it, with its protein and
// its details when the diary knew them.
#pragma once

#include <optional>
#include <string>

#include "history/line_details.h"

struct ArchivedLine {
  std::string text;
  std::optional<float> protein;
  // Left out where a line is made from its text and protein alone.
  std::optional<LineDetails> details = std::nullopt;
  friend bool operator==(const ArchivedLine&, const ArchivedLine&) = default;
};
