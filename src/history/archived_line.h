// ArchivedLine: one line of a past day, exactly as the diary stored it, with its protein when
// the diary knew it.
#pragma once

#include <optional>
#include <string>

struct ArchivedLine {
  std::string text;
  std::optional<float> protein;
  friend bool operator==(const ArchivedLine&, const ArchivedLine&) = default;
};
