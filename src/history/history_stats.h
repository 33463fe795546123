// HistoryStats: what the history says about the days by date: a date's total (the sum of the
// records that began on it, past days and the day in progress alike), whether it reached its
// target, the average over the logged dates of the last 7 or 30, and the streak of dates in a
// row at target. A date without a record is not a day at 0: it is left out of an average and
// ends a streak. A stored total or target that is not a finite number in range is damage, and
// its record is left out of what it would count for.
#pragma once

#include <optional>

#include "history/date_index.h"

class HistoryStats {
 public:
  // More protein than anyone eats in a day, or sets as a target.
  static constexpr float kMostGrams = 1e6f;
  static bool TotalInRange(float total);
  static bool TargetInRange(float target);

  struct DateFigures {
    int records = 0;   // every record of the date
    int counted = 0;   // those whose total is in range
    double total = 0;  // the sum of those totals
    // The target of the newest record whose target is in range.
    std::optional<float> target;
    bool Logged() const { return counted > 0; }
    bool Reached() const { return Logged() && target && total >= *target; }
  };

  // `inProgress` is the day in progress, dated the day it began; it is newer than every past
  // day. `today` is the local date now.
  HistoryStats(const DateIndex& past, std::optional<DateIndex::Record> inProgress, int today);

  int Today() const { return today_; }
  DateFigures On(int date) const;
  // The average total per logged date over the `dates` dates ending today; nothing when none
  // of them is logged.
  std::optional<double> Average(int dates) const;
  // The dates in a row, ending today or else yesterday, that reached their target.
  int Streak() const;

 private:
  const DateIndex& past_;
  std::optional<DateIndex::Record> inProgress_;
  int today_;
};
