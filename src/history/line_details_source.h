// LineDetailsSource: the details of a day's lines read from where they are kept when they are
// needed, instead of held: a long day's details take more memory than its lines' texts, and a
// cleared day's go into the archive only once, in the commit that takes the day.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "history/line_details.h"

class LineDetailsSource {
 public:
  virtual ~LineDetailsSource() = default;

  // Calls `take` with the position and details of each line that has some and whose details
  // say the protein `proteins` gives the line, in the order of their positions; stops at the
  // first false and returns it.
  virtual bool ForEach(std::span<const std::optional<float>> proteins,
                       const std::function<bool(std::size_t, LineDetails&&)>& take) const = 0;
};
