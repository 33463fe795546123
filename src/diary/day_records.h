// DayRecords: what the diary keeps beside the day's lines, in the form a long day affords: the
// protein of each line by its position (unknown where none is kept), and the details only of
// the lines that have some, by position, or where they are kept, to be read when needed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "history/archived_lines.h"
#include "history/line_details_source.h"

struct DayRecords {
  using Details = ArchivedLines::Details;

  std::vector<std::optional<float>> proteins;
  Details details;
  // When set, the details are read from it, and `details` is empty.
  std::shared_ptr<const LineDetailsSource> detailsSource;
};
