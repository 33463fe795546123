// ExportDay: one day as the export writes it: a past day, or today (never cleared).
#pragma once

#include <optional>
#include <vector>

#include "history/archived_line.h"
#include "platform/clock/local_date_time.h"

struct ExportDay {
  std::optional<LocalDateTime> started;
  std::optional<LocalDateTime> cleared;  // none for today
  std::vector<ArchivedLine> lines;
  float total = 0;
  std::optional<float> target;
};
