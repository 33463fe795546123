// DayRecords: what the diary keeps beside the day's lines, in the form a long day affords: the
// protein of each line by its position (unknown where none is kept), and the details only of
// the lines that have some, by position.
#pragma once

#include <optional>
#include <vector>

#include "history/archived_lines.h"

struct DayRecords {
  using Details = ArchivedLines::Details;

  std::vector<std::optional<float>> proteins;
  Details details;
};
