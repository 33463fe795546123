// DaySummary: what the history shows of one past day without its lines: when it began (the
// first line added after the clear before it; unknown for a day begun before the archive
// existed), when it was cleared, its stored total, the target known when it was cleared,
// and how many lines it had.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock/local_date_time.h"

struct DaySummary {
  std::int64_t id = 0;
  std::optional<LocalDateTime> started;
  LocalDateTime cleared;
  float total = 0;
  std::optional<float> target;
  int lineCount = 0;

  // The calendar day it stands for: the day it began, else the day it was cleared.
  LocalDateTime Date() const { return started ? *started : cleared; }
  // Whether the day's total reached its target (never without a target).
  bool ReachedTarget() const { return target && total >= *target; }
};
